// kerbside-catalogue: writes the resource catalogue (catalogue_data.h and catalogue_data.cpp)
// from the content folder. The build runs it, so a new level or picture is listed as soon as
// its file is there. A file is rewritten only when its text changes, so nothing else rebuilds.
//
//   kerbside-catalogue CONTENT_DIR OUT_DIR

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Record {
    std::string name;
    std::string kind;  // A ResourceKind enumerator.
};

struct Folder {
    std::string name;  // Also the path prefix, without the "/".
    // The order is part of the output: the accessor for records[2] returns GetContents()[2].
    // Accessors and RecordList must therefore be given the same list in the same order.
    std::vector<Record> records;
};

// The game's folders in the order the root lists them; other folders follow by name.
const std::vector<std::string> kFolderOrder = {"Level",    "Items",  "Icon",   "ShowBus", "RoadMapData",   "Fous",
                                               "SmallCar", "skymat", "CarTex", "Bus",     "SmallCar_Model"};
// The garage loads its decoration templates by name; they are not listed.
const std::set<std::string> kUnlisted = {"Skin"};

/// Digit runs compare by their number, so "Level2" comes before "Level10".
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            // Leading zeros are dropped, so "007" counts as "7" and "000" becomes empty. For all
            // zeros the search returns npos, which min cuts down to the length.
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            // Without leading zeros, the shorter run is the smaller number: "2" comes before "10".
            // Runs of equal length compare as text, so no run is too long to be compared.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei, j = ej;
            continue;
        }
        // Compared as unsigned, so bytes of 0x80 and above sort after ASCII whether or not char is
        // signed.
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i, ++j;
    }
    // One name has run out: the one with less left comes first, so "Level" precedes "Level1".
    return a.size() - i < b.size() - j;
}

/// The files of a folder with one of these endings, as names without ending, in natural order.
std::vector<std::string> Names(const fs::path& folder, const std::set<std::string>& endings) {
    std::vector<std::string> out;
    // A missing folder counts as an empty one, and Add then leaves it out of the catalogue.
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file() && endings.count(e.path().extension().string()))
            out.push_back(e.path().stem().string());
    // Directory order is unspecified, so sorting keeps the generated text the same between runs.
    // It also brings equal names together for unique: icon.png and icon.svg become a single
    // "icon".
    std::sort(out.begin(), out.end(), NaturalLess);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> SubFolders(const fs::path& folder) {
    std::vector<std::string> out;
    if (!fs::is_directory(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_directory()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

/// A record's name made into an identifier: a blank becomes "_", dots, parentheses and square
/// brackets are dropped, other signs become "_", and a leading digit gets a "_" before it.
std::string Identifier(const std::string& name) {
    std::string s;
    for (char c : name) {
        auto u = static_cast<unsigned char>(c);
        if (c == '.' || c == '(' || c == ')' || c == '[' || c == ']') continue;
        // Bytes of 0x80 and above are kept, so a UTF-8 letter stays whole. "Car Tex (1)" becomes
        // "Car_Tex_1".
        if (u >= 0x80 || std::isalnum(u) || c == '_')
            s += c;
        else
            s += '_';
    }
    // A name made up of dropped signs alone, such as "()", is empty by now and becomes "_".
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) s.insert(s.begin(), '_');
    return s;
}

std::string Literal(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void Add(std::vector<Folder>& folders, const std::string& name, const std::vector<std::string>& names,
         const std::string& kind) {
    if (names.empty()) return;
    // The same folder name may turn up under templates, pictures and skies. Its records are
    // gathered in one folder, in the order of the Add calls.
    auto it = std::find_if(folders.begin(), folders.end(), [&](const Folder& f) { return f.name == name; });
    if (it == folders.end()) it = folders.insert(folders.end(), Folder{name, {}});
    for (const auto& n : names) it->records.push_back({n, kind});
}

std::string Accessors(const std::vector<Record>& records, const std::string& pad) {
    std::ostringstream out;
    std::set<std::string> taken;
    for (size_t i = 0; i < records.size(); ++i) {
        std::string id = Identifier(records[i].name);
        // Two records can give the same identifier, for example a template and a picture both
        // named "Bus". The first keeps "Bus" and the second becomes "Bus_Texture".
        if (!taken.insert(id).second) id += "_" + records[i].kind;
        taken.insert(id);
        out << pad << "static const Resource& " << id << "() { return Folder().GetContents()[" << i << "]; }\n";
    }
    return out.str();
}

// Folder() is just declared here, and its body goes into the source file. The other members are
// inline and forward to it, so the root and each nested struct offer the same calls.
std::string FolderMembers(const std::string& pad) {
    return pad + "static const ResourceFolder& Folder();\n" + pad +
           "static const std::vector<Resource>& GetContents() { return Folder().GetContents(); }\n" + pad +
           "static std::vector<Resource> GetContents(ResourceKind kind) { return Folder().GetContents(kind); }\n" +
           pad +
           "static const std::vector<Resource>& GetContentsRecursive() { return Folder().GetContentsRecursive(); }\n" +
           pad +
           "static std::vector<Resource> GetContentsRecursive(ResourceKind kind) { return "
           "Folder().GetContentsRecursive(kind); }\n" +
           pad + "static void UnloadAll() { Folder().UnloadAll(); }\n" + pad +
           "static void UnloadAllRecursive() { Folder().UnloadAllRecursive(); }\n";
}

// For the prefix "Level/" and the template "Level4" the entry is {"Level4", "Level/Level4",
// ResourceKind::Template}.
std::string RecordList(const std::string& prefix, const std::vector<Record>& records) {
    std::string out;
    for (const auto& r : records) {
        if (!out.empty()) out += ",\n        ";
        out += "{" + Literal(r.name) + ", " + Literal(prefix + r.name) + ", ResourceKind::" + r.kind + "}";
    }
    return out;
}

/// Writes the file only when its text differs, so an unchanged catalogue rebuilds nothing.
bool WriteIfChanged(const fs::path& file, const std::string& text) {
    {
        // A file that is not there yet skips the comparison and is written. The block closes the
        // old file before the rename replaces it.
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text) return true;
        }
    }
    fs::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    // The overload with an error code is used so that a failed rename comes back as false, like a
    // failed write, and does not throw.
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kerbside-catalogue CONTENT_DIR OUT_DIR\n");
        return 2;
    }
    fs::path content = argv[1], outDir = argv[2];
    // The one folder that must exist. It catches a wrong CONTENT_DIR before anything is written.
    if (!fs::is_directory(content / "templates")) {
        std::fprintf(stderr, "kerbside-catalogue: no templates in %s\n", content.string().c_str());
        return 1;
    }

    // The root: the templates at the top and the game data.
    std::vector<Record> root;
    for (const auto& n : Names(content / "templates", {".json"})) root.push_back({n, "Template"});
    if (fs::exists(content / "data" / "gde_data.json")) root.push_back({"gde_data", "Text"});

    // Templates are added first, then pictures, then skies. In a merged folder this decides the
    // indices and which record keeps the plain identifier.
    std::vector<Folder> folders;
    for (const auto& d : SubFolders(content / "templates"))
        if (!kUnlisted.count(d)) Add(folders, d, Names(content / "templates" / d, {".json"}), "Template");
    const std::set<std::string> pictures = {".svg", ".png", ".jpg"};
    for (const auto& d : SubFolders(content / "pictures"))
        if (d == "Icon" || d == "CarTex") Add(folders, d, Names(content / "pictures" / d, pictures), "Texture");
    for (const auto& d : SubFolders(content / "skies"))
        Add(folders, d, Names(content / "skies" / d, {".json"}), "Material");
    std::stable_sort(folders.begin(), folders.end(), [](const Folder& a, const Folder& b) {
        auto rank = [](const std::string& n) {
            // A folder not in the list gets the list's size, 11, as its rank. It thus comes after
            // "SmallCar_Model" with rank 10, and such folders are then ordered by name.
            auto it = std::find(kFolderOrder.begin(), kFolderOrder.end(), n);
            return static_cast<size_t>(it - kFolderOrder.begin());
        };
        size_t ra = rank(a.name), rb = rank(b.name);
        return ra != rb ? ra < rb : a.name < b.name;
    });
    // Materials are loaded by their name alone, so their folder has no prefix.
    Folder materials{"materials", {}};
    // Kept apart from the other folders because its records get an empty prefix below; it is also
    // listed last in the root.
    for (const auto& n : Names(content / "materials", {".json"})) materials.records.push_back({n, "Material"});

    const std::string notice = "// Made by kerbside-catalogue from the content folder when the game is built.\n";
    // Both files are built in memory first, so each can be compared with the text on disk before
    // it is touched.
    std::ostringstream h, c;
    h << notice << "#pragma once\n\n#include \"catalogue/catalogue.h\"\n\nnamespace catalogue {\n\n";
    h << "struct SRResources {\n" << FolderMembers("    ") << Accessors(root, "    ");
    auto nested = [&](const std::string& cls, const std::vector<Record>& records) {
        h << "    struct " << cls << " {\n"
          << FolderMembers("        ") << Accessors(records, "        ") << "    };\n";
    };
    for (const auto& f : folders) nested(Identifier(f.name), f.records);
    nested("materials", materials.records);
    h << "};\n\n}  // namespace catalogue\n";

    c << notice << "#include \"catalogue/catalogue_data.h\"\n\nnamespace catalogue {\n\n";
    // Each generated folder is a static inside its function: it is built at the first call and its
    // address stays valid, which the root's list of pointers relies on.
    auto define = [&](const std::string& cls, const std::string& prefix, const std::vector<Record>& records) {
        c << "const ResourceFolder& SRResources::" << cls << "::Folder() {\n"
          << "    static const ResourceFolder folder({\n        " << RecordList(prefix, records) << "}, {});\n"
          << "    return folder;\n}\n\n";
    };
    // The struct takes the cleaned identifier, while the path prefix keeps the folder's real name.
    for (const auto& f : folders) define(Identifier(f.name), f.name + "/", f.records);
    define("materials", "", materials.records);
    c << "const ResourceFolder& SRResources::Folder() {\n    static const ResourceFolder folder({\n        "
      << RecordList("", root) << "},\n        {";
    // Each entry ends with a comma, and the materials folder closes the list, so it is well formed
    // even with no other folders. Calling Folder() here also builds the nested folders before the
    // root.
    for (const auto& f : folders) c << "&" << Identifier(f.name) << "::Folder(), ";
    c << "&materials::Folder()});\n    return folder;\n}\n\n}  // namespace catalogue\n";

    fs::create_directories(outDir / "catalogue");
    // The header goes first, and if it cannot be written the source is not tried.
    if (!WriteIfChanged(outDir / "catalogue" / "catalogue_data.h", h.str()) ||
        !WriteIfChanged(outDir / "catalogue" / "catalogue_data.cpp", c.str())) {
        std::fprintf(stderr, "kerbside-catalogue: cannot write into %s\n", outDir.string().c_str());
        return 1;
    }
    return 0;
}
