#pragma once
#include <QSignalSpy>

#include "sim/PtyClient.h"
#include "sim/lib/DockedInstrument.h"

namespace fenlor::sim {

// Acknowledges blocks of `blockBytes` until the instrument ends the
// transfer; `blocks` with the blocks received added.
inline QList<QByteArray> AcknowledgeUntilDone(DockedInstrument& instrument, PtyClient& client,
                                               QList<QByteArray> blocks, int blockBytes) {
    QSignalSpy done(&instrument, &DockedInstrument::transferDone);
    for (;;) {
        client.write(QByteArray(1, DockedInstrument::Ack));
        const QByteArray next = client.read(blockBytes, 2000, [&done] { return !done.isEmpty(); });
        if (next.isEmpty()) break;
        blocks << next;
    }
    EXPECT_FALSE(done.isEmpty()) << "the transfer stopped without ending";
    EXPECT_TRUE(client.readQuiet(20).isEmpty()) << "a block after the transfer ended";
    return blocks;
}

// Sends a request and waits until the instrument has taken it; true when it
// answered nothing (an answer leaves as the request is taken).
inline bool GoesUnanswered(DockedInstrument& instrument, PtyClient& client, const QByteArray& letters) {
    const qsizetype heard = instrument.requests().size();
    client.write(DockedInstrument::Request(letters));
    EXPECT_TRUE(PtyClient::pumpUntil([&] { return instrument.requests().size() > heard; })) << "never heard";
    return client.readQuiet(20).isEmpty();
}

}  // namespace fenlor::sim
