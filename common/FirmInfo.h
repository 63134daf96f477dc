#pragma once
#include <QString>

// The firm's own fixed texts, shown by the login window, the main window and
// every caption that carries the firm's identity. One place for all of them.
namespace firm {

inline QString Name() { return QStringLiteral("Kestrova律师事务所"); }
inline QString Address() { return QStringLiteral("临江市青石路88号鸿远大厦12层"); }
inline QString Telephone() { return QStringLiteral("0571-86120388"); }
inline QString Administrator() { return QStringLiteral("许文涛"); }
inline QString ContactLawyer() { return QStringLiteral("周明远律师"); }

// The application title every message box without a title of its own shows.
inline QString AppTitle() { return QStringLiteral("Tamrivo"); }

} // namespace firm
