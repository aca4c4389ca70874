#pragma once

#include <QString>
#include <optional>

// Answer lists: a "#" before every item and after the last ("#Yes#No#Maybe#" holds Yes, No and Maybe), as
// Question.Answers, CProfile.QAns and JProfile.Qans hold them. Items are numbered from 1.
namespace AnswerList {

// Item k of the list: the text between the k-th and the (k+1)-th "#", the first character of the list
// taken as the leading "#". No item for k below 1 or past the end of the list.
std::optional<QString> item(const QString& list, int k);

} // namespace AnswerList
