#include "profile/frmUProfile.h"

#include "shell/HelpContext.h"
#include "shell/WindowOutline.h"

frmUProfile::frmUProfile(QWidget* owner) : QWidget(owner, Qt::Window) {
    WindowOutline::describe(
        this, "frmUProfile", QStringLiteral("Zarqen - User Profile"), HelpTopics::UserProfile,
        QStringLiteral(
            "Your own profile: entries of education, experience, interests and skills, each with its "
            "problem, action and result texts, dates, location and notes. An evaluation measures your texts "
            "against word lists, the positions in your database and a list of occupations."));
}
