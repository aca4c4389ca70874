#pragma once

#include <QString>

// One entry of the help index Content.zqh: a line
//     #id[topic]depth>page<picture
// whose fields lie between the first occurrence of their opening delimiter and the first occurrence of
// their closing one. A plain record; the parse operations read one field from a line and store it.
class HelpDox {
public:
    QString topic;     // title: tree text and key, search-list text
    int order = 0;     // not used by the viewer
    int depth = 0;     // tree level 1 to 5; any other value gives no tree node
    QString parent;    // not read by the viewer
    QString filenm;    // topic page in the content folder; empty for a heading
    int nextTopic = 0; // not used by the viewer
    int id = 0;        // context number (0: no control points here)
    QString imgnm;     // topic picture in the content folder, or empty

    // Each returns the field found in the line and stores it; see the .cpp for what a missing delimiter
    // gives.
    QString parseTopic(const QString& line);
    int parseId(const QString& line);
    int parseDepth(const QString& line);
    QString parseFilenm(const QString& line);
    QString parseImgnm(const QString& line);

    // A record with every field of the line parsed.
    static HelpDox fromLine(const QString& line);
};
