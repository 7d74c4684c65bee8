// Small test helpers: a scoped environment variable, an entry's slot, code run without root.

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Application.h"

// Sets an environment variable for the lifetime of the object.
class Environnement {
public:
    Environnement(const char* nom, const std::string& valeur);
    ~Environnement();
    Environnement(const Environnement&) = delete;
    Environnement& operator=(const Environnement&) = delete;

private:
    const char* sonNom;
    std::unique_ptr<std::string> sonAncienne;
};

// Row and slot of the entry of that name in the rows (readdir decides the
// order); a test failure and (0, 0) when there is none.
std::pair<int, int> positionDans(const Application::Contenu& contenu, const std::string& nom);

// Runs corps in a child process, as the user "nobody" when the tests run as
// root (no permission bit keeps root out of a folder), and returns the
// report that corps made, with " (the child process failed)" added when the
// child did not end normally. A child that cannot give up root reports
// "skip: " and the reason instead of running corps.
std::string sansPrivileges(const std::function<std::string()>& corps);
