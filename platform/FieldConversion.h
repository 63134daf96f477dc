#pragma once
#include <QString>
#include <QVariant>

namespace db {

// Column types as declared in the schema; expressions take the type of their value.
enum class FieldType { Text, Integer, Money, Real, Date, Time, Bool, Other };

// The field type of a declared column type ("CURRENCY", "TEXT COLLATE NOCASE").
FieldType typeFromDecl(const char *decl);

bool isNullValue(const QVariant &v);

// A money value as the columns keep it: the shortest decimal that reads back
// as v, rounded half away from zero to four decimals, as a double. An amount
// whose shortest decimal has at most four decimals (every amount the money
// boxes take) comes back unchanged, at any size.
double roundMoney(double v);

// A stored value (by its storage class) as a value of the field's type; a
// value that does not fit the type is passed on as it is.
QVariant fromStored(QVariant raw, FieldType t);

// The stored date form read straight from the engine's bytes: 1 = a date (its
// day in *jd), 0 = text that stays text, -1 = not the stored form (fromStored decides).
int isoDateBytes(const char *u, int n, qint64 *jd);

// A value the program assigns to a field of type t, as it is to be stored.
// Text that does not convert throws DbError TypeMismatch naming the field:
// the engine would store it as it is.
QVariant toStored(const QVariant &v, FieldType t, const QString &field);

// The text a list shows for a value: dates yyyy-M-d, yes/no True/False, money
// to at most four decimals, Null as empty text.
QString displayText(const QVariant &v, FieldType t);

} // namespace db
