#include "core/IrSock.h"

#include "core/frmMain.h"
#include "platform/IrDASocket.h"

namespace fenlor {

bool ProbeIrSock(frmMain& form) {
    IrSockSearching = true;
    IrDASocket& socket = form.IrDASocket();
    socket.GetConnectedDevices();
    const int error = socket.LastError();
    const bool usable = error != IrDASocket::ErrorProtocolNotSupported &&
                        error != IrDASocket::ErrorAddressFamilyNotSupported;
    // An unusable socket reports its failure through the control's error
    // event, which records the number just the same.
    IrSockLastError = error;
    IrSockSearching = false;
    return usable;
}

}  // namespace fenlor
