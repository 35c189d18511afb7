#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace fenlor {

// The search-results window belongs to the link layer, above the main window
// and the start-up code that open it. They reach it only through these hooks,
// which the link layer sets once at start-up; an empty hook does nothing.
struct SearchResultsHooks {
    // Lists exactly one instrument line, selected and in green; with
    // enableCommands the window's command buttons are enabled too.
    std::function<void(const QString& line, bool enableCommands)> ListOneInstrument;
    // Shows the window modeless and raised, owned by `owner` when one is given.
    std::function<void(QWidget* owner)> Show;
    // Lights the send (0) or receive (1) lamp while the window shows its lamps.
    std::function<void(int direction)> ShowPortTraffic;
    // The found-instruments entry (1-based) selected in the list; 0 when the
    // window is not loaded or nothing is selected.
    std::function<int()> SelectedEntry;
};

inline SearchResultsHooks SearchResultsWindow;

// The found-instruments entry selected in the search-results window (0 when
// none), and its model code (0 when none).
int SelectedFoundEntry();
int SelectedFoundModel();

}  // namespace fenlor
