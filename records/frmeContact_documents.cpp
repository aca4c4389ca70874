// The contact screen's way to a document of its document tree.
#include "data/dataZQ.h"
#include "data/globalZQ.h"
#include "records/ScreenHost.h"
#include "records/frmeContact.h"
#include "shell/KeyedTree.h"

void frmeContact::tvwDocument_DblClick() {
    if (m_host.msgE(QStringLiteral("Review Document Information?"), 4) != 6) return;
    const QTreeWidgetItem* node = tvwDocument->currentItem();
    if (!node) return;
    // The node's own key; a node without one is looked up by its name.
    int key = KeyedTree::recordKey(node);
    if (key == 0) key = globalZQ::data().getDocumentKey(node->text(0));
    if (key == 0) return;
    m_host.reviewDocument(key, node->text(0));
}
