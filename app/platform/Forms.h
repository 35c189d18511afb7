#pragma once
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace fenlor {

// Each window class has at most one loaded instance, created on first use and
// destroyed when it is unloaded, so code can name a window without holding it.
template <class T>
QPointer<T>& FormSlot() {
    static QPointer<T> instance;
    return instance;
}

template <class T>
T& LoadedForm() {
    auto& slot = FormSlot<T>();
    if (!slot) {
        slot = new T();
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *slot;
}

template <class T>
bool IsLoaded() {
    return !FormSlot<T>().isNull();
}

// A window that closes itself is unloaded at once, though Qt deletes it later;
// its closeEvent calls this so the next use loads a fresh instance.
template <class T>
void ReleaseFormSlot(T* form) {
    auto& slot = FormSlot<T>();
    if (slot == form) slot = nullptr;
}

// Closes and destroys the loaded instance, if any.
template <class T>
void UnloadForm() {
    auto& slot = FormSlot<T>();
    if (!slot) return;
    T* form = slot;
    slot = nullptr;
    form->close();
    delete form;
}

}  // namespace fenlor
