#include "common/ResolveClientName.h"

#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/ListEntry.h"
#include "common/RecordErrors.h"
#include "common/RecordQuestions.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <map>

namespace {

QString clientQuestion(const ClientNameTexts &texts)
{
    QString q = QStringLiteral("在当事人(客户名称)信息表中没有找到：“%1”的相关信息。\n")
        + QStringLiteral("如果是新的客户(当事人)名称，\n") + QStringLiteral("选择“是”将当事人内容添加到当事人信息表中\n")
        + QStringLiteral("选择“否”重新输入正确的当事人名称。");
    if (!texts.extraQuestionLine.isEmpty())
        q += QLatin1Char('\n') + texts.extraQuestionLine;
    return q;
}

using db::quotedName;

} // namespace

NameTable ClientTable()
{
    return {QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID"), QStringLiteral("客户名称")};
}

NameTable StaffTable()
{
    return {QStringLiteral("事务所名录"), QStringLiteral("职员ID"), QStringLiteral("姓名")};
}

std::optional<qint64> LookUpClientId(const QComboBox *nameBox, const QWidget *idBox)
{
    return LookUpNameId(nameBox, idBox, ClientTable());
}

bool RowCarriesName(const NameTable &names, qint64 id, const QString &name)
{
    const QVariant same = mdl::DbConn().scalar(
        db::SqlQuery(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? AND %3 = ?")
                         .arg(quotedName(names.idColumn), quotedName(names.table), quotedName(names.nameColumn)),
                     {id, name}));
    return same.isValid() && !same.isNull();
}

namespace {

// The rule of MatchBoxText over a table of names. Verified: each number only
// while its row still carries the name; else the list's word is taken.
std::optional<qint64> lookUp(const QComboBox *nameBox, const QWidget *idBox, const NameTable &names, bool verified)
{
    if (!nameBox)
        return std::nullopt;
    const QString name = boundinputs::boxText(nameBox);
    if (name.trimmed().isEmpty())
        return std::nullopt;

    // Verified, a number counts only while its row carries the name: a list
    // loaded earlier may hold a client since renamed or deleted. The client
    // already resolved (a stored case shows its own client) must not turn
    // into another of the same name.
    NameRule rule;
    rule.held = HeldNumber(idBox);
    rule.text = name;
    std::map<qint64, bool> carries; // a pick is also an entry, and often the held number: asked once
    if (verified)
        rule.stillNamed = [&](qint64 id) {
            auto it = carries.find(id);
            if (it == carries.end())
                it = carries.emplace(id, RowCarriesName(names, id, name)).first;
            return it->second;
        };
    if (const ListMatch m = MatchBoxText(nameBox, rule); m.number)
        return m.number;

    // A client the list does not hold (added after the window was loaded).
    const QVariant found = mdl::DbConn().scalar(
        db::SqlQuery(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                         .arg(quotedName(names.idColumn), quotedName(names.table), quotedName(names.nameColumn)),
                     {name}));
    if (found.isValid() && !found.isNull())
        return found.toLongLong();
    return std::nullopt;
}

// Whether the table holds the row numbered id, whatever it is called now.
bool rowExists(const NameTable &names, qint64 id)
{
    const QVariant found = mdl::DbConn().scalar(
        db::SqlQuery(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(quotedName(names.idColumn), quotedName(names.table)),
                     {id}));
    return found.isValid() && !found.isNull();
}

// The offer of a name no row of the table carries: the question, and on 是
// the row holding only the name and the confirmation. The new row's number;
// nothing when the user said 否. Throws db::DbError.
std::optional<qint64> offerNewRow(const QString &name, const NameOffer &offer)
{
    if (ui::msgBox(offer.question.arg(name), ui::Buttons::YesNo, QString(), ui::Icon::Question) != ui::Answer::Yes)
        return std::nullopt;
    db::Connection &conn = mdl::DbConn();
    conn.execute(db::SqlQuery(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(quotedName(offer.names.table), quotedName(offer.names.nameColumn)),
        {name}));
    const qint64 id = conn.lastInsertRowId();
    ui::msgBox(QStringLiteral("已经将“") + name + QStringLiteral("”保存了") + offer.savedIn, ui::Buttons::Ok);
    return id;
}

} // namespace

std::optional<qint64> LookUpNameId(const QComboBox *nameBox, const QWidget *idBox, const NameTable &names)
{
    return lookUp(nameBox, idBox, names, true);
}

bool ResolveClientName(QComboBox *nameBox, QWidget *idBox, const ClientNameTexts &texts)
{
    return ResolveName(nameBox, idBox, {ClientTable(), clientQuestion(texts), texts.savedIn});
}

bool ResolveStaffName(QComboBox *nameBox, QWidget *idBox)
{
    const QString question = QStringLiteral("在本所职员信息表中没有找到：“%1”的相关信息。\n")
        + QStringLiteral("如果是新的职员姓名，\n") + QStringLiteral("选择“是”将承办人姓名到本所职员名录信息表中\n")
        + QStringLiteral("选择“否”重新输入已经存在于职员名录表的姓名。");
    return ResolveName(nameBox, idBox, {StaffTable(), question, QStringLiteral("本所职员名录中")});
}

bool ResolveName(QComboBox *nameBox, QWidget *idBox, const NameOffer &offer)
{
    if (!nameBox || boundinputs::isLocked(nameBox))
        return false;
    const QString name = boundinputs::boxText(nameBox);
    if (name.trimmed().isEmpty())
        return false;
    try {
        // Leaving the box, the list's word is taken: the save looks the row
        // up and makes the offer for a name renamed or deleted elsewhere
        // meanwhile, so a box left for 保存 is looked up once, not twice.
        std::optional<qint64> id = lookUp(nameBox, idBox, offer.names, false);
        if (!id) {
            id = offerNewRow(name, offer);
            if (!id)
                return true;
        }
        boundinputs::setBoxText(idBox, QString::number(*id));
    } catch (const std::exception &e) {
        // The window stays usable; the save checks the client again.
        record::ReportError(e, record::ErrorText::NumberBlankDescription);
    }
    return false;
}

qint64 SavedClientId(QComboBox *nameBox, QWidget *idBox, const SavedClient &how)
{
    const NameTable clients = ClientTable();
    // A client box 修改 left alone: the record keeps its client, also one
    // renamed at another desk since; only a client deleted meanwhile is
    // resolved again, by the name shown.
    if (how.leftAsStored && PickedEntry(nameBox) < 0)
        if (const std::optional<qint64> held = HeldNumber(idBox); held && rowExists(clients, *held))
            return *held;
    std::optional<qint64> id = lookUp(nameBox, idBox, clients, true);
    if (!id) {
        const QString name = nameBox ? boundinputs::boxText(nameBox) : QString();
        if (name.trimmed().isEmpty())
            throw how.blank;
        // No client carries the name now: the offer the check makes for a
        // typed name. After 否 the question has said why; no message follows.
        id = offerNewRow(name, {clients, clientQuestion(how.texts), how.texts.savedIn});
        if (!id)
            throw SaveRefusal{QString(), QString(), nameBox};
    }
    boundinputs::setBoxText(idBox, QString::number(*id));
    return *id;
}
