/*
 * Fills an empty window with a bold heading and, below it, a wrapped text that takes the remaining
 * height. Both labels are children of the window, which therefore destroys them. The help topic is
 * set last, when the labels it has to reach already exist.
 */
#include "shell/WindowOutline.h"

#include "shell/HelpContext.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace WindowOutline {

void describe(QWidget* window, const char* objectName, const QString& title, int helpTopic,
              const QString& text) {
    window->setObjectName(QString::fromLatin1(objectName));
    window->setWindowTitle(title);
    window->resize(520, 300);
    auto* layout = new QVBoxLayout(window);
    auto* heading = new QLabel(title, window);
    heading->setObjectName(QStringLiteral("lblOutlineHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);
    auto* body = new QLabel(text, window);
    body->setObjectName(QStringLiteral("lblOutline"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(heading);
    layout->addWidget(body, 1);
    HelpContext::setAll(window, helpTopic);
}

} // namespace WindowOutline
