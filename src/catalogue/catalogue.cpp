#include "catalogue/catalogue.h"

namespace catalogue {

const std::vector<Resource>& ResourceFolder::GetContentsRecursive() const {
    if (!built_) {
        recursive_ = records_;
        for (const auto* f : folders_) {
            const auto& sub = f->GetContentsRecursive();
            recursive_.insert(recursive_.end(), sub.begin(), sub.end());
        }
        built_ = true;
    }
    return recursive_;
}

std::vector<Resource> ResourceFolder::Only(const std::vector<Resource>& list, ResourceKind kind) {
    std::vector<Resource> out;
    for (const auto& r : list)
        if (r.kind == kind) out.push_back(r);
    return out;
}

}  // namespace catalogue
