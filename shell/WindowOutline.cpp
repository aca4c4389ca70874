#include "shell/WindowOutline.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace WindowOutline {

void describe(QWidget* window, const QString& heading, const QString& text, int widthPx, int heightPx) {
    window->resize(widthPx, heightPx);
    auto* layout = new QVBoxLayout(window);
    auto* title = new QLabel(heading, window);
    title->setObjectName(QStringLiteral("lblOutlineHeading"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    auto* body = new QLabel(text, window);
    body->setObjectName(QStringLiteral("lblOutline"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(title);
    layout->addWidget(body, 1);
}

} // namespace WindowOutline
