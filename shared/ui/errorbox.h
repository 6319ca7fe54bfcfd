// The error box of the programs: one application-modal message naming the file and the reason.
#pragma once

#include "context.h"

class MessageErrorBox : public ErrorBox {
public:
    void Show(QWidget* parent, const IoError& error) override;
};

// Runs body; an IoError it throws is shown in the box and reported as false, which is
// exactly "the handler in progress stops at that point".
template <class Body>
bool GuardIo(AppContext& ctx, QWidget* parent, Body&& body) {
    try {
        body();
        return true;
    } catch (const IoError& e) {
        if (ctx.errors) ctx.errors->Show(parent, e);
        return false;
    }
}
