#pragma once
#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

// What a record window does with the error of one step of an operation, and
// the text it shows: every event handler is a boundary that no error leaves.
namespace record {

enum class OnError {
    Skip,          // pass over the failing step silently and run the next
    ShowAndResume, // show the message, then run the next step
    ShowAndStop,   // show the message and end the operation
    PassToCaller,  // leave it to the handler of the caller (the list's fill only)
};
// The text of the message.
enum class ErrorText {
    Number,                   // "3021"
    NumberDescription,        // "3021记录集没有打开。"
    NumberBlankDescription,   // "3021 记录集没有打开。"
    DescriptionNewlineNumber, // "记录集没有打开。\n3021"
};
struct ErrorPolicy {
    OnError action;
    ErrorText text;
};

// A name that the list's query does not hold, given by a box's row or a list
// column's row: the window's table is wrong. No error policy passes over it;
// it leaves every handler, so that the window's tests fail at once.
struct UnknownColumn : std::logic_error {
    using std::logic_error::logic_error;
};

// Thrown by a step whose policy is ShowAndStop, after the message: the
// operation ends at its handler, which shows nothing more.
struct StopOperation {};

QString ErrorMessage(const std::exception &e, ErrorText text);
// Shows an error in the form text gives (OK button, application title).
void ReportError(const std::exception &e, ErrorText text);

// Runs fn under policy; true when it went through.
bool RunStep(const ErrorPolicy &policy, const std::function<void()> &fn);

} // namespace record
