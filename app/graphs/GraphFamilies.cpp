#include "graphs/GraphFamilies.h"

#include <map>

namespace fenlor {

namespace {

std::map<int, GraphFamily>& Families() {
    static std::map<int, GraphFamily> families;
    return families;
}

}  // namespace

void RegisterGraphFamily(int model, GraphFamily family) { Families()[model] = std::move(family); }

void ClearGraphFamilies() { Families().clear(); }

const GraphFamily* FindGraphFamily(int model) {
    const auto found = Families().find(model);
    return found == Families().end() ? nullptr : &found->second;
}

}  // namespace fenlor
