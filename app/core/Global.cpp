#include "core/Global.h"

namespace fenlor {

const std::array<QcKeyword, 7>& QcKeywords() {
    static const std::array<QcKeyword, 7> keywords{{
        {"GRANITEWOLFHOUND", 1, "Vexa Lite QC Download Software"},
        {"MZK4BRAMBLETY", 3, "Halvex 3 QC Download Software"},
        {"ZEBRAKITEMOONGLOW", 4, "Vexa Ultra QC Download Software"},
        {"FJORDCANDLEMAPLE", 11, "Vexa Plus QC Download Software"},
        {"BLUEHERONSTACKWY", 9, "KiroPro/Ltd QC Download Software"},
        {"TULIPGARNET", 12, "Dorrun 3 QC Download Software"},
        {"CEDARWHISKY", 8, "Sableon 3 QC Download Software"},
    }};
    return keywords;
}

bool Main(const QString&) { return false; }

}  // namespace fenlor
