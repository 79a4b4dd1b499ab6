#pragma once

#include "numeric/Errors.h"

namespace kestrum::cli {

// A frame the tool cannot analyse: the message says where in the frame and why.
class InputError : public KestrumError {
public:
    using KestrumError::KestrumError;
};

} // namespace kestrum::cli
