/*
 * Turns an exception into the message a record window shows, and runs one step of an operation
 * under an error policy. ErrorMessage takes the number and description from a db::DbError, or 1000
 * and what() from any other exception. ReportError shows that text in a box. RunStep decides by
 * policy whether a failed step is passed over, reported, ends the operation through StopOperation,
 * or is rethrown.
 */
#include "common/RecordErrors.h"

#include "platform/DbError.h"
#include "platform/Dialogs.h"

namespace record {

namespace {
// Errors that do not come from the data layer carry this number.
constexpr int kProgramErrorNumber = 1000;
} // namespace

QString ErrorMessage(const std::exception &e, ErrorText text)
{
    int number = kProgramErrorNumber;
    QString description = QString::fromUtf8(e.what());
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e)) {
        number = dbe->number();
        description = dbe->description();
    }
    const QString n = QString::number(number);
    switch (text) {
    case ErrorText::Number:
        return n;
    case ErrorText::NumberDescription:
        return n + description;
    case ErrorText::NumberBlankDescription:
        return n + QLatin1Char(' ') + description;
    case ErrorText::DescriptionNewlineNumber:
        return description + QLatin1Char('\n') + n;
    }
    return n;
}

void ReportError(const std::exception &e, ErrorText text)
{
    try {
        ui::msgBox(ErrorMessage(e, text), ui::Buttons::Ok);
    } catch (...) {
        // Reporting must not raise a second error out of a handler.
    }
}

bool RunStep(const ErrorPolicy &policy, const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const StopOperation &) {
        throw;
    } catch (const UnknownColumn &) {
        throw;
    } catch (const std::exception &e) {
        switch (policy.action) {
        case OnError::Skip:
            return false;
        case OnError::ShowAndResume:
            ReportError(e, policy.text);
            return false;
        case OnError::ShowAndStop:
            ReportError(e, policy.text);
            throw StopOperation{};
        case OnError::PassToCaller:
            throw;
        }
    }
    return false;
}

} // namespace record
