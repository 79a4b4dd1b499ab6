#pragma once

// Every failure of a command is one of these exceptions; its what() is the exact text
// the user reads in the error box (before the closing full stop is added).

#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrum {

class KestrumError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ParseNumber rejected a text.
class ConvertError : public KestrumError {
public:
    explicit ConvertError(std::string_view text);
};

// A value beyond the double range was about to be stored.
class OverflowError : public KestrumError {
public:
    OverflowError();
};

// Zero divided by zero, or a value beyond the integer range, in the preview.
class InvalidOperationError : public KestrumError {
public:
    InvalidOperationError();
};

// A non-zero value divided by zero in the preview.
class ZeroDivideError : public KestrumError {
public:
    ZeroDivideError();
};

// The results file could not be created; reason is the system's wording.
class CreateFileError : public KestrumError {
public:
    CreateFileError(std::string_view fullPath, std::string_view reason);
};

// Writing the results file failed part-way.
class WriteError : public KestrumError {
public:
    WriteError();
};

// The text of the error box: the message, with a full stop appended when its last character
// sorts after "." as an unsigned byte.
std::string ErrorBoxText(std::string_view message);

} // namespace kestrum
