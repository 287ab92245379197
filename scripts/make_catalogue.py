#!/usr/bin/env python3
"""Writes src/catalogue/catalogue_data.cpp and its header from the content folder: the game's
resources by folder, and the scenes, layers, tags and input axes the game is built with."""
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")
OUT = os.path.join(ROOT, "src", "catalogue")

SCENES = ["Spalsh_QNG", "Cover", "Help", "LevelSelect", "Loading", "Shop", "Garage", "ingame"]
LAYERS = {0: "Default", 1: "TransparentFX", 2: "Ignore Raycast", 4: "Water", 5: "UI", 8: "Vehicle", 9: "Wheel",
          10: "Ground", 11: "Shodow", 12: "Item", 13: "TrafficPoint", 14: "SmallItem", 15: "Build", 16: "Goods",
          17: "ParkingArrow", 18: "Zombie", 19: "GuardRail", 20: "Animal", 21: "Human", 22: "NpcCar",
          23: "LampAndPoles", 24: "Roadblock", 25: "Other", 26: "OtherStatic", 27: "OtherUnBroken",
          28: "OtherBroken", 29: "BarrierVehicle", 30: "CarCreatTrigger"}
TAGS = ["Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController", "RoadPoint",
        "Car Collider", "MissionPoint", "FinalPoint", "AnimTag", "CarBody", "TruckBody", "Fire", "SmallCar"]
AXES = ["Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y", "Mouse ScrollWheel",
        "Submit", "Cancel", "LeftVertical", "LeftHorizontal"]
# The game's folders in the order the root lists them; others follow by name. Skin/ is loaded
# by the garage by name and is not listed.
FOLDER_ORDER = ["Level", "Items", "Icon", "ShowBus", "RoadMapData", "Fous", "SmallCar", "skymat", "CarTex", "Bus",
                "SmallCar_Model"]
SKIPPED = {"Skin"}


def ident(name):
    s = name.replace(" ", "_")
    s = re.sub(r"[.()\[\]]", "", s)
    s = re.sub(r"[^0-9A-Za-z_\u0080-\uffff]", "_", s)
    return "_" + s if s[:1].isdigit() else s


def files(folder, endings):
    if not os.path.isdir(folder):
        return []
    return sorted(os.path.splitext(f)[0] for f in os.listdir(folder)
                  if os.path.isfile(os.path.join(folder, f)) and os.path.splitext(f)[1] in endings)


def lit(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    folders = {}  # name -> list of (name, kind)
    root = [(n, "Template") for n in files(os.path.join(CONTENT, "templates"), {".json"})]
    root.append(("gde_data", "Text"))
    tdir = os.path.join(CONTENT, "templates")
    for d in sorted(os.listdir(tdir)):
        if os.path.isdir(os.path.join(tdir, d)) and d not in SKIPPED:
            folders[d] = [(n, "Template") for n in files(os.path.join(tdir, d), {".json"})]
    icons = files(os.path.join(CONTENT, "pictures", "Icon"), {".svg", ".png", ".jpg"})
    if icons:
        folders.setdefault("Icon", []).extend((n, "Texture") for n in icons)
    mats = [(n, "Material") for n in files(os.path.join(CONTENT, "materials"), {".json"})]
    order = [f for f in FOLDER_ORDER if f in folders] + sorted(f for f in folders if f not in FOLDER_ORDER)

    h = ["// Written by scripts/make_catalogue.py from the content; run it again after adding content.",
         "#pragma once", "", '#include "catalogue/catalogue.h"', "", "namespace catalogue {", ""]
    c = ["// Written by scripts/make_catalogue.py from the content; run it again after adding content.",
         '#include "catalogue/catalogue_data.h"', "", "namespace catalogue {", ""]

    def folder(cls, prefix, records, subs, indent):
        pad = "    " * indent
        out = [f"{pad}struct {cls} {{"]
        out.append(f"{pad}    static const ResourceFolder& Folder();")
        out.append(f"{pad}    static const std::vector<Resource>& GetContents() {{ return Folder().GetContents(); }}")
        out.append(f"{pad}    static std::vector<Resource> GetContents(ResourceKind kind) {{ return Folder().GetContents(kind); }}")
        out.append(f"{pad}    static const std::vector<Resource>& GetContentsRecursive() {{ return Folder().GetContentsRecursive(); }}")
        out.append(f"{pad}    static std::vector<Resource> GetContentsRecursive(ResourceKind kind) {{ return Folder().GetContentsRecursive(kind); }}")
        seen = set()
        for i, (n, k) in enumerate(records):
            name = ident(n)
            if name in seen:
                name += "_" + k
            seen.add(name)
            out.append(f"{pad}    static const Resource& {name}() {{ return Folder().GetContents()[{i}]; }}")
        for s in subs:
            out.extend(s)
        out.append(f"{pad}}};")
        return out

    subs = []
    for f in order:
        subs.append(folder(ident(f), f + "/", folders[f], [], 1))
    subs.append(folder("materials", "", mats, [], 1))
    h += folder("SRResources", "", root, subs, 0)
    h += ["", "}  // namespace catalogue", ""]

    def records(prefix, recs):
        return ", ".join(f"{{{lit(n)}, {lit(prefix + n)}, ResourceKind::{k}}}" for n, k in recs)

    sub_names = [ident(f) for f in order] + ["materials"]
    for f in order:
        c.append(f"const ResourceFolder& SRResources::{ident(f)}::Folder() {{")
        c.append(f"    static const ResourceFolder folder({{{records(f + '/', folders[f])}}}, {{}});")
        c.append("    return folder;\n}\n")
    c.append("const ResourceFolder& SRResources::materials::Folder() {")
    c.append(f"    static const ResourceFolder folder({{{records('', mats)}}}, {{}});")
    c.append("    return folder;\n}\n")
    c.append("const ResourceFolder& SRResources::Folder() {")
    c.append(f"    static const ResourceFolder folder({{{records('', root)}}}, {{" +
             ", ".join(f"&{n}::Folder()" for n in sub_names) + "});")
    c.append("    return folder;\n}\n")
    c += ["}  // namespace catalogue", ""]

    # Scenes, layers, tags, axes.
    h2 = ["// Written by scripts/make_catalogue.py; run it again after changing these lists.", "#pragma once", "",
          '#include "catalogue/catalogue.h"', "", "namespace catalogue {", "", "struct SRScenes {",
          "    static const std::vector<SceneRecord>& All();"]
    for i, s in enumerate(SCENES):
        h2.append(f"    static const SceneRecord& {ident(s)}() {{ return All()[{i}]; }}")
    h2 += ["};", "", "struct SRLayers {", "    static const std::vector<LayerRecord>& All();"]
    for i, (num, name) in enumerate(sorted(LAYERS.items())):
        h2.append(f"    static const LayerRecord& {ident(name)}() {{ return All()[{i}]; }}")
    h2 += ["};", "", "struct SRLayerMask {"]
    for num, name in sorted(LAYERS.items()):
        h2.append(f"    static constexpr int {ident(name)} = {1 << num};")
    h2 += ["    static constexpr int All = 2147483647;", "    static constexpr int None = 0;", "};", "",
           "struct SRTags {"]
    for t in TAGS:
        h2.append(f"    static constexpr const char* {ident(t)} = {lit(t)};")
    h2 += ["    static const std::vector<std::string>& All();", "};", "", "struct SRInput {"]
    for a in AXES:
        h2.append(f"    static inline const InputAxis {ident(a)}{{{lit(a)}}};")
    h2 += ["    /// Every axis, in order.", "    static const std::vector<InputAxis>& All();", "};", "",
           "}  // namespace catalogue", ""]
    c2 = ['#include "catalogue/catalogue_names.h"', "", "namespace catalogue {", "",
          "const std::vector<SceneRecord>& SRScenes::All() {",
          "    static const std::vector<SceneRecord> all{" +
          ", ".join(f"{{{lit(s)}, {i}}}" for i, s in enumerate(SCENES)) + "};", "    return all;", "}", "",
          "const std::vector<LayerRecord>& SRLayers::All() {",
          "    static const std::vector<LayerRecord> all{" +
          ", ".join(f"{{{lit(n)}, {k}}}" for k, n in sorted(LAYERS.items())) + "};", "    return all;", "}", "",
          "const std::vector<std::string>& SRTags::All() {",
          "    static const std::vector<std::string> all{" + ", ".join(lit(t) for t in TAGS) + "};",
          "    return all;", "}", "",
          "const std::vector<InputAxis>& SRInput::All() {",
          "    static const std::vector<InputAxis> all{" + ", ".join(ident(a) for a in AXES) + "};",
          "    return all;", "}", "", "}  // namespace catalogue", ""]
    for name, text in [("catalogue_data.h", h), ("catalogue_data.cpp", c), ("catalogue_names.h", h2),
                       ("catalogue_names.cpp", c2)]:
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            f.write("\n".join(text))
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i"] + [os.path.join(OUT, n) for n in
                       ("catalogue_data.h", "catalogue_data.cpp", "catalogue_names.h", "catalogue_names.cpp")],
                       check=True)


if __name__ == "__main__":
    sys.exit(main())
