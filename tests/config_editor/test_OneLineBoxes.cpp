// Fenlor's own kinds of one-line box take a text of several lines by their
// rules: a box that limits what the user types puts in what fits of the
// one-line text, as an undo step of its own, and the user and location
// editors, whose names the instrument keeps as printable ASCII, put in the
// one-line text as their field keeps it.
#include "platform/TypingRules.h"
#include "core/OneLineEditors.h"
#include "support/OneLineBoxes.h"
#include "support/Responders.h"

namespace fenlor::test {
namespace {

template <class Editor>
std::function<void(TypedBox&)> NameEditor(int model) {
    return [model](TypedBox& box) {
        box.window = std::make_unique<Editor>(model, nullptr);
        box.line = box.window->findChild<QLineEdit*>();
    };
}

}  // namespace

TEST(OneLineBoxes, FenlorsOwnKindsOfBoxTakeAPasteByTheirRules) {
    LoadEnglishTables();
    ExpectEveryRouteToPutInOneLine({
        {"limited to 8 typed characters",
         [](TypedBox& box) {
             box.line = new QLineEdit(box.window.get());
             LimitTyping(*box.line, 8);
         },
         "ACMEL1 L"},
        {"of the user name editor", NameEditor<frmEditUserName>(4), "ACMEL1 L2 X"},
        {"of the location editor", NameEditor<frmEditLocation>(12), "ACMEL1 L2 X"},
    });
}

}  // namespace fenlor::test
