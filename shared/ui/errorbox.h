// The error box of the programs: one application-modal message naming the file and the reason.
#pragma once

#include "context.h"

#include <new>

class MessageErrorBox : public ErrorBox {
public:
    void Show(QWidget* parent, const IoError& error) override;
};

// What the box says when a handler ran out of memory.
QString OutOfMemoryMessage();

// Runs body; an IoError it throws is shown in the box and reported as false, which is
// exactly "the handler in progress stops at that point". Memory that runs out (a damaged file
// of absurd size) stops the handler the same way instead of ending the program.
template <class Body>
bool GuardIo(AppContext& ctx, QWidget* parent, Body&& body) {
    try {
        body();
        return true;
    } catch (const IoError& e) {
        if (ctx.errors) ctx.errors->Show(parent, e);
        return false;
    } catch (const std::bad_alloc&) {
        if (ctx.errors) ctx.errors->ShowInputError(parent, OutOfMemoryMessage());
        return false;
    }
}
