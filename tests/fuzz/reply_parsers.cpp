// A reply as the link hands it to the operations: hex text after the
// command letters, or a refusal text.
#include <cmath>
#include <limits>

#include "FuzzInput.h"
#include "link/CommandExchange.h"
#include "link/Instrument_IO_Codec.h"

using namespace fenlor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString reply = QString::fromLatin1(fuzz::Input(data, size).Rest());
    ParseWhoReplyType(reply);
    HexCommandToText(reply);
    IsRefusalText(reply);
    ReadHexAsciiNumber(reply, 7, 4).toInt();
    if (const std::optional<float> version = ParseHexDecimalValue(reply)) {
        fuzz::Require(std::fabs(*version) <= float(std::numeric_limits<qint32>::max()), "a version fits 32 bits");
        VersionThousandths(*version);
    }
    return 0;
}
