/*
 * Reads the search-results window's SelectedEntry hook, keeps it only within
 * 1..MaxFoundInstruments, and looks up that entry's model code.
 */
#include "core/SearchResultsWindow.h"

#include "core/Global.h"

namespace fenlor {

int SelectedFoundEntry() {
    const int entry = SearchResultsWindow.SelectedEntry ? SearchResultsWindow.SelectedEntry() : 0;
    return entry >= 1 && entry <= MaxFoundInstruments ? entry : 0;
}

int SelectedFoundModel() {
    const int entry = SelectedFoundEntry();
    return entry ? FoundInstruments[entry].InstrumentType : 0;
}

}  // namespace fenlor
