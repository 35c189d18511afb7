#include "core/LanguageChange.h"

#include <QObject>
#include <QPointer>
#include <utility>
#include <vector>

namespace fenlor {

namespace {

struct Subscription {
    QPointer<QObject> window;
    std::function<void()> reload;
};

std::vector<Subscription>& subscriptions() {
    static std::vector<Subscription> list;
    return list;
}

}  // namespace

void OnLanguageChange(QObject* window, std::function<void()> reload) {
    subscriptions().push_back({window, std::move(reload)});
}

void AnnounceLanguageChange() {
    auto& list = subscriptions();
    std::erase_if(list, [](const Subscription& s) { return s.window.isNull(); });
    // A routine may build a window that subscribes in turn: it has its texts
    // already, so only the windows there at the start are run.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        const Subscription current = list[i];
        if (current.window) current.reload();
    }
}

}  // namespace fenlor
