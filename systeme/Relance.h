#pragma once

#include <string>

// What the browser needs to start itself again after a launch: its own
// file, and no descriptor of its own passed on to the programs it runs.
class Relance {
public:
    // The target of /proc/self/exe, whole; the empty text, errno saying why,
    // when the system cannot give it.
    static std::string cheminDuNavigateur();
    // The browser to start again after a launch, from the target of
    // /proc/self/exe: that target, unless the kernel marks it " (deleted)"
    // and it cannot be run (stat tells); then the file now at the unmarked
    // path if it is a regular file that can be run, else the empty text.
    static std::string executableVivant(const std::string& cible);
    // Marks every open descriptor but 0, 1 and 2 close-on-exec, just before
    // the process is replaced.
    static void fermerALExec();
};
