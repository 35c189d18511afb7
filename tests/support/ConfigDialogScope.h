#pragma once
// The configuration dialog as a family shows it, answered as a user would.
#include <QAction>
#include <QPrintPreviewDialog>
#include <functional>

#include "config_editor/frmVexaConfig.h"
#include "platform/Dialogs.h"
#include "support/Responders.h"

namespace fenlor::test {

// While it lives, each configuration dialog that shows is handed to `look`
// (which may press its buttons), and each report preview it opens is saved
// through the preview's own button as a PDF file in `folder`.
class ConfigDialogScope {
public:
    explicit ConfigDialogScope(std::function<void(frmVexaConfig&)> look, const QString& folder = QString())
        : modal_([this, folder, look = std::move(look)](QDialog& dialog) {
              if (auto* form = dynamic_cast<frmVexaConfig*>(&dialog)) {
                  shown += form->isVisible() ? 1 : 0;
                  look(*form);
              } else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog)) {
                  titles << preview->windowTitle();
                  pdfs << folder + QStringLiteral("/preview%1.pdf").arg(pdfs.size() + 1);
                  preview->findChild<QAction*>(QStringLiteral("SaveAsPdf"))->trigger();
              }
              return 0;
          }),
          files_([this](const FileDialogRequest&) { return pdfs.isEmpty() ? QString() : pdfs.last(); }) {}

    int shown = 0;       // configuration dialogs seen shown
    QStringList pdfs;    // the previews, as PDF files
    QStringList titles;  // and their window titles

private:
    ModalResponderScope modal_;
    FileDialogScope files_;
};

}  // namespace fenlor::test
