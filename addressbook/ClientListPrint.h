#pragma once
#include <QString>
#include <functional>

class QWidget;
namespace ui { class TextGrid; }

namespace addressbook {

// Prints the client list as the grid shows it (its rows in their current
// order, the header row first): the firm heading, one line per row with the
// name, category, telephone, main contact and adviser lawyer at their stops,
// and the time of printing. A grid without data rows prints nothing. columnOf
// gives the grid's column of a list column's name (-1: none).
void PrintClientList(const ui::TextGrid &grid, const std::function<int(const QString &)> &columnOf, QWidget *parent);

} // namespace addressbook
