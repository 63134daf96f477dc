#include "common/ResolveClientName.h"

#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/RecordForm.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"

#include <QComboBox>

namespace {

std::optional<qint64> entryId(const QComboBox *box, int index)
{
    bool ok = false;
    const qint64 id = box->itemData(index).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

QString question(const QString &name, const ClientNameTexts &texts)
{
    QString q = QStringLiteral("在当事人(客户名称)信息表中没有找到：“") + name + QStringLiteral("”的相关信息。\n")
        + QStringLiteral("如果是新的客户(当事人)名称，\n") + QStringLiteral("选择“是”将当事人内容添加到当事人信息表中\n")
        + QStringLiteral("选择“否”重新输入正确的当事人名称。");
    if (!texts.extraQuestionLine.isEmpty())
        q += QLatin1Char('\n') + texts.extraQuestionLine;
    return q;
}

} // namespace

std::optional<qint64> LookUpClientId(const QComboBox *nameBox, const QWidget *idBox)
{
    if (!nameBox)
        return std::nullopt;
    const QString name = boundinputs::boxText(nameBox);
    if (name.trimmed().isEmpty())
        return std::nullopt;

    // A number counts only while its client carries the name: a list loaded
    // earlier may hold a client since renamed or deleted.
    auto carriesName = [&](qint64 id) {
        const QVariant same = mdl::DbConn().scalar(db::SqlQuery(
            QStringLiteral("SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称ID = ? AND 客户名称 = ?"), {id, name}));
        return same.isValid() && !same.isNull();
    };

    // The entry the user picked.
    const int picked = PickedEntry(nameBox);
    if (picked >= 0 && nameBox->itemText(picked) == name)
        if (auto id = entryId(nameBox, picked); id && carriesName(*id))
            return id;

    // The client already resolved (a stored case shows its own client): of two
    // clients with one name it must not turn into the other.
    bool held = false;
    const qint64 current = idBox ? boundinputs::boxText(idBox).trimmed().toLongLong(&held) : 0;
    if (held && carriesName(current))
        return current;

    // The first list entry of exactly that text.
    for (int i = 0; i < nameBox->count(); ++i)
        if (nameBox->itemText(i) == name)
            if (auto id = entryId(nameBox, i); id && carriesName(*id))
                return id;

    // A client the list does not hold (added after the window was loaded).
    const QVariant found = mdl::DbConn().scalar(db::SqlQuery(
        QStringLiteral("SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称 = ? ORDER BY 客户名称ID"), {name}));
    if (found.isValid() && !found.isNull())
        return found.toLongLong();
    return std::nullopt;
}

bool ResolveClientName(QComboBox *nameBox, QWidget *idBox, const ClientNameTexts &texts)
{
    if (!nameBox || boundinputs::isLocked(nameBox))
        return false;
    const QString name = boundinputs::boxText(nameBox);
    if (name.trimmed().isEmpty())
        return false;
    try {
        if (auto id = LookUpClientId(nameBox, idBox)) {
            boundinputs::setBoxText(idBox, QString::number(*id));
            return false;
        }
        if (ui::msgBox(question(name, texts), ui::Buttons::YesNo, QString(), ui::Icon::Question) != ui::Answer::Yes)
            return true;
        db::Connection &conn = mdl::DbConn();
        conn.execute(db::SqlQuery(QStringLiteral("INSERT INTO 客户通讯录 (客户名称) VALUES (?)"), {name}));
        const qint64 id = conn.lastInsertRowId();
        ui::msgBox(QStringLiteral("已经将“") + name + QStringLiteral("”保存了") + texts.savedIn, ui::Buttons::Ok);
        boundinputs::setBoxText(idBox, QString::number(id));
    } catch (const std::exception &e) {
        // The window stays usable; the save checks the client again.
        RecordForm::ReportError(e, RecordForm::ErrorText::NumberBlankDescription);
    }
    return false;
}
