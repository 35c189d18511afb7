// The download window's reply assembly on any bytes the line brings, cut into
// deliveries anywhere: framed replies (E6 ... E7, escapes, the Dorrun's
// checksum) and unframed ones, each then processed as the link does. A reply
// is whole hex, never longer than a frame may grow, and the first framed
// reply is the same however the port chunks the bytes.
#include <QListWidget>
#include <optional>

#include "FuzzInput.h"
#include "core/Global.h"
#include "core/Settings.h"
#include "link/frmDownload.h"
#include "platform/Forms.h"

using namespace fenlor;

namespace {

// Kiro Pro (framed), Dorrun (framed, with checksum), Vexa Lite (unframed).
constexpr int kModels[] = {8, 12, 1};

frmDownload* window = nullptr;

struct Reply {
    QString hex;
    QString text;
    bool operator==(const Reply&) const = default;
};

void SelectModel(int model) {
    FoundInstrumentCount = 1;
    FoundInstruments[1] = {model, 3, "9600,N,8,1"};
    window->lst_Instruments->setCurrentRow(0);
}

void StartAssembly() {
    window->StartByteFound = false;
    window->EndByteFound = false;
    RxFrameText.clear();
    RxFrameHex.clear();
    LinkReplyReady = false;
    LinkReplyHex.clear();
    LinkReplyText.clear();
    ByeSeen = false;
}

bool IsWholeHex(const QString& hex) {
    if (hex.size() % 2) return false;
    for (const QChar c : hex)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// Hands the bytes over in deliveries of `step`; gives the first reply made.
std::optional<Reply> Deliver(const QByteArray& bytes, int step, bool framed) {
    StartAssembly();
    std::optional<Reply> first;
    for (qsizetype at = 0; at < bytes.size(); at += step) {
        const QByteArray delivery = bytes.mid(at, step);
        window->Apax1_DataReceived(delivery);
        if (!framed) fuzz::Require(LinkReplyReady && LinkReplyHex == fuzz::HexOf(delivery), "a delivery is one reply");
        if (!LinkReplyReady) continue;
        fuzz::Require(IsWholeHex(LinkReplyHex), "a reply is whole hex digits");
        fuzz::Require(LinkReplyHex.size() / 2 <= MaxFrameBytes, "a reply is never longer than a frame may grow");
        if (!first) first = Reply{LinkReplyHex, LinkReplyText};
        window->ProcessLinkReply();
        LinkReplyReady = false;
    }
    return first;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartWidgetApplication();
    window = &LoadedForm<frmDownload>();
    window->lst_Instruments->addItem(QStringLiteral("Instrument"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const quint8 mode = input.Byte();
    const int step = 1 + input.Byte() % 64;
    const QByteArray bytes = input.Rest();
    const int model = kModels[mode % std::size(kModels)];
    SelectModel(model);
    InfraredTransferMode = mode & 4;
    const bool framed = IsFramedModel(model);
    const std::optional<Reply> chunked = Deliver(bytes, step, framed);
    if (framed) fuzz::Require(Deliver(bytes, int(qMax<qsizetype>(1, bytes.size())), framed) == chunked,
                              "a framed reply is the same however the port chunks it");
    return 0;
}
