#pragma once

// Every handler of every window runs through the guard: an error ends the handler, the error box
// reports it and the program carries on with whatever the handler had already done. No exception
// ever crosses Qt's event loop.

#include "widgets/ErrorBox.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace kestrum {

inline constexpr const char* UnknownErrorMessage = "An unknown error occurred";

// Runs the handler; a failure is shown by report (ShowErrorBoxLater inside paint events).
template <class Handler>
void RunGuarded(Handler&& handler, void (*report)(const std::string&) = ShowErrorBox) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        report(UnknownErrorMessage);
    }
}

// A slot that runs object->handler() through the guard, for
// connect(sender, &Sender::signal, this, Guarded(this, &TfrmMain::XChange)). The signal's
// arguments are dropped.
template <class Object, class Handler> auto Guarded(Object* object, Handler handler) {
    return [object, handler] { RunGuarded([&] { std::invoke(handler, object); }); };
}

} // namespace kestrum
