// The session comment typed over the graphs, from the summary's Graphs
// button to the session header and back into the summary.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "GraphWindowFixture.h"
#include "graphs/frmGraphDescription.h"
#include "views/frmVexaSummary.h"

using namespace fenlor;
using test::MsgBoxRecorder;
namespace Logged = test::Logged;

namespace {

class GraphComment : public test::GraphWindowTest {
protected:
    void SetUp() override {
        GraphWindowTest::SetUp();
        header.PointCount = 30;
        header.SensorOptions[3] = Logged::O2 | Logged::TOX1;
        test::LoadSessions({header});
        for (int i = 1; i <= 30; ++i) HVX3VLDataloggerRecords[std::size_t(i)] = test::GraphRecord(i);
        TotalRecordCount = 30;
        HVX3_VL_LoadSessionList("Vexa Lite");
    }
    void TearDown() override {
        // Nothing left to ask about when the summary closes.
        SessionCommentsModified = false;
        SessionDataSaved = true;
        UnloadForm<frmVexaSummary>();
        GraphWindowTest::TearDown();
    }

    // Clicks the summary's Graphs button, double-clicks the O2 graph and
    // hands the comment dialog to `type`; returns the O2 graph's right-hand
    // title as the window shows it afterwards.
    QString CommentOverTheGraphs(const std::function<void(frmGraphDescription&)>& type) {
        QString rightTitle;
        int dialogs = 0;
        test::ModalResponderScope modal([&](QDialog& dialog) {
            if (auto* comment = qobject_cast<frmGraphDescription*>(&dialog)) {
                ++dialogs;
                type(*comment);
                comment->close();
                return 0;
            }
            EXPECT_EQ(dialog.objectName(), "frmVexaLiteGraphs");
            SessionChart* o2 = dialog.findChild<SessionChart*>("gra_O2");
            QTest::mouseDClick(o2, Qt::LeftButton, Qt::NoModifier, o2->rect().center());
            rightTitle = o2->drawnScene().rightTitle;
            dialog.close();
            return 0;
        });
        LoadedForm<frmVexaSummary>().CB[4]->click();
        EXPECT_EQ(dialogs, 1);
        return rightTitle;
    }
};

TEST_F(GraphComment, ATypedCommentIsStoredPrintableAndShownEverywhere) {
    MsgBoxRecorder boxes;
    const QString rightTitle = CommentOverTheGraphs([](frmGraphDescription& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Enter Session Comment");
        QLineEdit* box = dialog.txt_Graph_Description;
        EXPECT_EQ(box->maxLength(), 80);
        // The stored comment, whole and selected, so that typing replaces it.
        EXPECT_EQ(box->text(), "Comment of session 1");
        EXPECT_EQ(box->selectedText(), box->text());
        box->setText("Gas #3; check");
    });
    const QString stored = QString("Gas 3 check").leftJustified(80);
    EXPECT_EQ(HVX3VLSessions[1].Comment.text(), stored);
    EXPECT_EQ(HVX3VLCurrentSession.Comment.text(), stored);
    EXPECT_EQ(LoadedForm<frmVexaSummary>().txt_Comments->text(), stored);
    EXPECT_TRUE(SessionCommentsModified);
    // The graphs were drawn again with it.
    EXPECT_EQ(rightTitle, stored);
    EXPECT_TRUE(boxes.calls().isEmpty());
}

TEST_F(GraphComment, ClosingWithoutAnEditChangesNothing) {
    const QString before = HVX3VLSessions[1].Comment.text();
    const QString shown = LoadedForm<frmVexaSummary>().txt_Comments->text();
    CommentOverTheGraphs([](frmGraphDescription&) {});
    EXPECT_EQ(HVX3VLSessions[1].Comment.text(), before);
    EXPECT_EQ(LoadedForm<frmVexaSummary>().txt_Comments->text(), shown);
    EXPECT_FALSE(SessionCommentsModified);
}

TEST_F(GraphComment, ABlankCommentOpensEmptyAndUnselected) {
    HVX3VLSessions[1].Comment = QString();
    HVX3VLCurrentSession.Comment = QString();
    LoadedForm<frmVexaSummary>().txt_Comments->clear();
    CommentOverTheGraphs([](frmGraphDescription& dialog) {
        EXPECT_TRUE(dialog.txt_Graph_Description->text().isEmpty());
        EXPECT_FALSE(dialog.txt_Graph_Description->hasSelectedText());
    });
    EXPECT_FALSE(SessionCommentsModified);
}

}  // namespace
