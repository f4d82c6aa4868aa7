#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace kavra {

// A help topic as the forms name it ("::/IDH_Topic2060.htm", the name it has in
// the host product's help file) and the program's own page that answers it.
struct HelpTopic {
    QString topic;
    QString page;  // file name among the help pages
    QString title; // what the page is about, as its heading says
};

const QList<HelpTopic>& helpTopics();
// The topic's page; case and a leading "::/" or "/" are not significant.
std::optional<HelpTopic> findHelpTopic(const QString& topic);
// The contents page, shown for a topic the table does not know.
const HelpTopic& helpContents();
// Where the pages are read from (inside the program).
QUrl helpPageUrl(const QString& page);
QString helpPagePath(const QString& page);

} // namespace kavra
