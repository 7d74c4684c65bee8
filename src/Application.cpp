#include "Application.h"
#include "Commandes.h"
#include "Enregistrement.h"
#include "Lecteur.h"
#include "Place.h"
#include "Tri.h"

#include "Ecran.h"
#include "Enfant.h"
#include "Relance.h"
#include "Reveil.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

/* Construction and settings */

Application::Application()
{
    std::string texte;
    std::string refus;
    const Lecteur::Lecture config = Lecteur::lireTexte("config.txt", texte, refus);
    if (config == Lecteur::Lecture::REFUSEE) {
        erreurFatale("Application(): ", "config.txt " + refus);
    }
    if (config != Lecteur::Lecture::ABSENTE) {
        std::istringstream flux(texte);
        Enregistrement::lire(flux, '=', [this](const Enregistrement& reglage) {
            if (Enregistrement::refusDe(reglage, sesValeurs.count(reglage.cle) != 0) !=
                Enregistrement::Refus::AUCUN) {
                erreurFatale("Application(): ", CONFIG_CORROMPU);
            }
            sesValeurs.emplace(reglage.cle, reglage.valeur);
        });
    }

    sonRepertoireCourant = getSaValeur(CLE_DEPART);
    // Every path built from it would be cut at the byte: entering a folder
    // would show the start folder again.
    const std::string depart = Commandes::defautDeChemin(sonRepertoireCourant);
    if (!depart.empty()) {
        erreurFatale("Application(): ", "default-directory cannot be used: " + depart);
    }

    // Refused as a missing apps.txt is, with the message of a corrupt one.
    const Lecteur::Lecture apps = Lecteur::lireTexte("apps.txt", texte, refus);
    if (apps == Lecteur::Lecture::REFUSEE) {
        ajouterErreur(APPS_CORROMPU);
    } else if (apps != Lecteur::Lecture::ABSENTE) {
        std::istringstream flux(texte);
        Enregistrement::lire(flux, '\t', [this](const Enregistrement& association) {
            if (Enregistrement::refusDe(association, sesApplications.count(association.cle) != 0) !=
                Enregistrement::Refus::AUCUN) {
                ajouterErreur(APPS_CORROMPU);
                return;
            }
            sesApplications.emplace(association.cle, association.valeur);
        });
    }

    // Digits past an int would wrap into some other number at every atoi.
    for (const Reglage& reglage : REGLAGES) {
        if (reglage.nature == Nature::NOMBRE && estDefinie(reglage.cle)) {
            const std::string defaut = defautDeNombre(reglage.cle, getSaValeur(reglage.cle));
            if (!defaut.empty()) {
                erreurFatale("Application(): ", defaut);
            }
        }
    }
    const int colonnes = std::atoi(getSaValeur(CLE_COLONNES).c_str());
    const std::string defaut = defautDeColonnes(colonnes);
    if (!defaut.empty()) {
        erreurFatale("Application(): ", defaut);
    }
    sonContenu.assign(LIGNES, std::vector<Element*>(colonnes, nullptr));

    sesFacultatifs = Options::lireReglages(sesValeurs);
    if (!sesFacultatifs.refus.empty()) {
        erreurFatale("Application(): ", sesFacultatifs.refus);
    }
}

Application::~Application() { viderContenu(); }

std::string Application::reprendre(const std::string& reprise)
{
    std::string dossier;
    std::string nom;
    if (!sesFacultatifs.reprise || !Commandes::lirePlace(reprise, dossier, nom)) {
        return std::string();
    }
    sonRepertoireCourant = dossier;
    return nom;
}

// Checked before the rows are made: a row without a slot could hold no
// entry, and a huge count would exhaust memory before the screen refused it.
std::string Application::defautDeColonnes(int colonnes)
{
    if (colonnes < 1) {
        return std::string(CLE_COLONNES) + " must be a whole number of at least 1";
    }
    if (colonnes > Ecran::LARGEUR) {
        return std::string(CLE_COLONNES) + " must be at most " + std::to_string(Ecran::LARGEUR);
    }
    return std::string();
}

std::string Application::getSaValeur(const std::string& cle) const
{
    const auto trouve = sesValeurs.find(cle);
    if (trouve == sesValeurs.end()) {
        erreurFatale("getSaValeur(): ", CONFIG_CORROMPU);
    }
    return trouve->second;
}

bool Application::estDefinie(const std::string& cle) const { return sesValeurs.count(cle) != 0; }

bool Application::lireNombre(const std::string& valeur, int& nombre)
{
    std::size_t i = 0;
    while (i < valeur.size() && std::isspace(static_cast<unsigned char>(valeur[i]))) {
        ++i;
    }
    const bool negatif = i < valeur.size() && valeur[i] == '-';
    if (i < valeur.size() && (valeur[i] == '-' || valeur[i] == '+')) {
        ++i;
    }
    const long long borne = negatif ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long n = 0;
    bool dedans = true;
    for (; i < valeur.size() && valeur[i] >= '0' && valeur[i] <= '9'; ++i) {
        n = n * 10 + (valeur[i] - '0');
        if (n > borne) {
            dedans = false;
            n = borne;
        }
    }
    nombre = static_cast<int>(negatif ? -n : n);
    return dedans;
}

std::string Application::defautDeNombre(const std::string& cle, const std::string& valeur)
{
    int nombre = 0;
    if (lireNombre(valeur, nombre)) {
        return std::string();
    }
    const std::size_t debut = valeur.find_first_of("+-0123456789");
    const std::size_t fin = valeur.find_first_not_of("0123456789", debut + 1);
    return cle + " must be between " + std::to_string(INT_MIN) + " and " + std::to_string(INT_MAX) +
           ", not " + valeur.substr(debut, fin - debut);
}

std::string Application::getSonApplication(const std::string& extension) const
{
    const auto trouve = sesApplications.find(extension);
    return trouve == sesApplications.end() ? std::string() : trouve->second;
}

void Application::erreurFatale(const std::string& prefixe, const std::string& texte)
{
    std::cerr << prefixe << texte << '\n' << std::flush;
    std::exit(1);
}

/* Messages */

void Application::ajouterErreur(const std::string& message)
{
    sesErreurs += message;
    sesErreurs += '\n';
}

std::string Application::getSesErreurs() const { return sesErreurs; }

void Application::resetSesErreurs() { sesErreurs.clear(); }

/* Directory and rows */

void Application::viderContenu()
{
    for (auto& rangee : sonContenu) {
        for (Element*& case_ : rangee) {
            delete case_;
            case_ = nullptr;
        }
    }
}

void Application::lireRepertoire()
{
    while (const char* echec = lireDossier()) {
        ajouterErreur(echec);
        // Going up from "/" (or from an empty path, which a relative
        // default-directory leads to) changes nothing: stop with empty rows
        // rather than read the same directory forever.
        if (sonRepertoireCourant.empty() || sonRepertoireCourant == "/") {
            return;
        }
        changerRepertoire("..");
    }
}

const char* Application::lireDossier()
{
    viderContenu();
    DIR* dossier = opendir(sonRepertoireCourant.c_str());
    if (dossier == nullptr) {
        return ACCES_REFUSE;
    }
    const std::size_t colonnes =
        static_cast<std::size_t>(std::atoi(getSaValeur(CLE_COLONNES).c_str()));
    const bool place =
        sesFacultatifs.triParNom ? lireTrie(dossier, colonnes) : lireSansTri(dossier, colonnes);
    closedir(dossier);
    return place ? nullptr : AUCUN_FICHIER;
}

bool Application::lireSansTri(DIR* dossier, std::size_t colonnes)
{
    bool place = false;
    std::size_t ligne = 0;
    std::size_t colonne = 0;
    while (const dirent* entree = readdir(dossier)) {
        if (colonne == colonnes) {
            // Once the last row is full the rest of the directory cannot be
            // shown: stop rather than walk it all.
            if (++ligne == sonContenu.size()) {
                break;
            }
            colonne = 0;
        }
        if (!estVisible(entree->d_name)) {
            continue;
        }
        sonContenu[ligne][colonne++] = new Element(entree);
        place = true;
    }
    return place;
}

bool Application::estVisible(const char* nom) { return nom[0] != '.'; }

// Which entries are shown depends on the whole order, so every visible
// name is read first; only the entries that fit in the rows become
// Elements. The names are kept one after another in a single text, each
// entry as its place there and its type: a few bytes beyond the name.
bool Application::lireTrie(DIR* dossier, std::size_t colonnes)
{
    struct Lue {
        std::uint32_t debut;
        std::uint16_t longueur;  // a name holds at most 255 bytes
        unsigned char type;
    };
    std::string noms;
    std::vector<Lue> lues;
    while (const dirent* entree = readdir(dossier)) {
        if (estVisible(entree->d_name)) {
            const std::size_t longueur = std::strlen(entree->d_name);
            // Past 4 GiB of names their places no longer fit: the rest of
            // such a folder is left out.
            if (noms.size() + longueur > UINT32_MAX) {
                break;
            }
            lues.push_back({static_cast<std::uint32_t>(noms.size()),
                            static_cast<std::uint16_t>(longueur), entree->d_type});
            noms.append(entree->d_name, longueur);
        }
    }
    const auto nom = [&noms](const Lue& lue) {
        return std::string_view(noms).substr(lue.debut, lue.longueur);
    };
    const auto avant = [&nom](const Lue& a, const Lue& b) {
        const bool dossierA = a.type == DT_DIR;
        const bool dossierB = b.type == DT_DIR;
        return dossierA != dossierB ? dossierA : Tri::comparerNoms(nom(a), nom(b)) < 0;
    };
    const std::size_t places = std::min(lues.size(), sonContenu.size() * colonnes);
    const auto fin = lues.begin() + static_cast<std::ptrdiff_t>(places);
    if (fin != lues.end()) {
        std::nth_element(lues.begin(), fin, lues.end(), avant);
    }
    std::sort(lues.begin(), fin, avant);
    for (std::size_t rang = 0; rang < places; ++rang) {
        sonContenu[rang / colonnes][rang % colonnes] =
            new Element(std::string(nom(lues[rang])), lues[rang].type);
    }
    return places > 0;
}

void Application::changerRepertoire(const std::string& nom)
{
    if (nom != "..") {
        sonRepertoireCourant += nom;
        sonRepertoireCourant += '/';
        return;
    }
    if (sonRepertoireCourant == "/" || sonRepertoireCourant.size() < 2) {
        if (sonRepertoireCourant != "/") {
            sonRepertoireCourant.clear();
        }
        return;
    }
    const std::string::size_type barre =
        sonRepertoireCourant.rfind('/', sonRepertoireCourant.size() - 2);
    if (barre == std::string::npos) {
        sonRepertoireCourant.clear();
    } else {
        sonRepertoireCourant.erase(barre + 1);
    }
}

Application::Contenu Application::getSonContenu() const { return sonContenu; }

std::string Application::getSonRepertoireCourant() const { return sonRepertoireCourant; }

/* Clipboard, paste and delete */

void Application::copier(const std::string& nom) { sonPressePapiers = sonRepertoireCourant + nom; }

namespace {
using Horloge = std::chrono::steady_clock;

bool memeEntree(const std::string& a, const std::string& b)
{
    struct stat etatA;
    struct stat etatB;
    return stat(a.c_str(), &etatA) == 0 && stat(b.c_str(), &etatB) == 0 &&
           etatA.st_dev == etatB.st_dev && etatA.st_ino == etatB.st_ino;
}

long long depuis(Horloge::time_point debut)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Horloge::now() - debut).count();
}

bool reussi(int statut) { return statut != -1 && Enfant::reussi(statut); }

}  // namespace

void Application::coller(const std::string& cible)
{
    if (sonPressePapiers.empty()) {
        return;
    }
    const Horloge::time_point debut = Horloge::now();
    const std::string destination = sonRepertoireCourant + cible;
    const std::string commande = Commandes::commandeCopie(sonPressePapiers, destination);
    // A paste that cannot fit, or that the card would refuse names of, is
    // refused before cp writes anything; one that cannot be measured is
    // left to cp. The walk can be long: the screen is told of it as of cp.
    std::uint64_t libre = 0;
    std::uint64_t bloc = 0;
    std::uint64_t besoin = 0;
    Place::Collage collage;
    collage.regles = Carte::reglesDe(destination);
    Horloge::time_point prochain = debut + std::chrono::milliseconds(PAS_ATTENTE_MS);
    collage.pendant = [&] {
        if (sonAttente && Horloge::now() >= prochain) {
            sonAttente(Avancement{Etape::COPIE, depuis(debut), 0, 0});
            prochain = Horloge::now() + std::chrono::milliseconds(PAS_ATTENTE_MS);
        }
    };
    const bool mesure = Commandes::defautDeChemin(commande).empty() &&
                        Place::libre(destination, libre, bloc) &&
                        Place::mesurerCollage(sonPressePapiers, destination, bloc, besoin, collage);
    if (mesure && collage.refus) {
        ajouterErreur(NOMS_REFUSES);
        return;
    }
    if (mesure && besoin > libre) {
        ajouterErreur(PLACE_INSUFFISANTE);
        return;
    }
    // cp refuses these two without writing anything: nothing to tell. A
    // source that is gone is cp's failure all the same.
    const std::string::size_type barre = sonPressePapiers.rfind('/');
    struct stat etat;
    const bool surSoiMeme =
        memeEntree(sonPressePapiers, destination) ||
        (barre != std::string::npos && lstat(sonPressePapiers.c_str(), &etat) == 0 &&
         memeEntree(barre == 0 ? "/" : sonPressePapiers.substr(0, barre), destination));
    // What the file system lost of its free space is what cp wrote. Where
    // the entries outweigh the bytes (many empty files), what the copy
    // holds is what cp made too, each entry counting one unit, so that the
    // bar moves. Each count walks the copy, taking the processor from cp:
    // one a second at most, and less often where counting takes more than
    // a twentieth of that time.
    const bool suivi = sesFacultatifs.progression && mesure;
    const std::string copie = Place::cheminDeLaCopie(sonPressePapiers, destination);
    std::uint64_t avant = 0;
    const bool compte =
        suivi && collage.nouvelles * bloc > besoin && Place::compterEntrees(copie, avant);
    std::uint64_t faites = 0;
    long long prochainCompte = DELAI_AVANCEMENT_MS;
    const int statut = executer(
        commande, destination,
        [&](long long ecoule) {
            Avancement avancement{Etape::COPIE, ecoule, 0,
                                  mesure ? besoin + (compte ? collage.nouvelles * bloc : 0) : 0};
            std::uint64_t maintenant = 0;
            if (suivi && Place::libre(destination, maintenant, bloc) && maintenant < libre) {
                avancement.fait = std::min(besoin, libre - maintenant);
            }
            std::uint64_t entrees = 0;
            if (compte && ecoule >= prochainCompte) {
                const Horloge::time_point debutCompte = Horloge::now();
                if (Place::compterEntrees(copie, entrees)) {
                    faites = std::min(collage.nouvelles, entrees - std::min(entrees, avant));
                }
                prochainCompte = ecoule + std::max(1000LL, 20 * depuis(debutCompte));
            }
            avancement.fait += faites * bloc;
            return avancement;
        },
        debut);
    if (statut != -1 && !reussi(statut) && !surSoiMeme) {
        ajouterErreur(COLLAGE_INACHEVE);
    }
}

void Application::supprimer(const std::string& nom)
{
    const std::string chemin = sonRepertoireCourant + nom;
    const std::string commande = Commandes::commandeSuppression(chemin);
    // Counted only where the count is shown, and again at most twice a
    // second: each count walks what is left.
    std::uint64_t total = 0;
    const bool compte = sesFacultatifs.progression && Commandes::defautDeChemin(commande).empty() &&
                        Place::compterEntrees(chemin, total);
    std::uint64_t fait = 0;
    long long prochain = DELAI_AVANCEMENT_MS;
    const int statut = executer(commande, sonRepertoireCourant, [&](long long ecoule) {
        std::uint64_t restant = 0;
        if (compte && ecoule >= prochain && Place::compterEntrees(chemin, restant)) {
            fait = total - std::min(total, restant);
            prochain = ecoule + 500;
        }
        return Avancement{Etape::SUPPRESSION, ecoule, fait, compte ? total : 0};
    });
    if (statut != -1 && !reussi(statut)) {
        ajouterErreur(SUPPRESSION_INACHEVEE);
    }
}

// The shell would take a line only up to a NUL byte, and run whatever that
// cut leaves: such a line is not run at all. The line runs in a child of
// its own, so that the screen can show the wait; as with system(), only a
// shell that cannot be started or waited for is a message, and whatever
// cp or rm did, the file system is written out before the result shows.
int Application::executer(const std::string& commande, const std::string& dossier,
                          const std::function<Avancement(long long ecoule)>& mesurer,
                          Horloge::time_point debut)
{
    if (!Commandes::defautDeChemin(commande).empty()) {
        ajouterErreur(OUVERTURE_IMPOSSIBLE);
        return -1;
    }
    const auto pendant = [&] {
        if (sonAttente) {
            sonAttente(mesurer(depuis(debut)));
        }
    };
    const auto pas = std::chrono::milliseconds(PAS_ATTENTE_MS);
    pid_t enfant = 0;
    bool lance = Enfant::lancer(commande, enfant);
    bool fini = false;
    // A display lost while the wait is drawn ends the browser only after
    // the command and the writing out that follows it.
    const Reveil::Travail travail([&] {
        if (lance && !fini) {
            Enfant::attendre(enfant);
        }
        sonEcriture(dossier);
    });
    int statut = -1;
    if (lance) {
        Enfant::patienter(
            [&] {
                const Enfant::Etat etat = Enfant::regarder(enfant, statut);
                lance = etat != Enfant::Etat::PERDU;
                fini = etat != Enfant::Etat::EN_COURS;
                return fini;
            },
            pas, pendant);
    }
    if (!lance) {
        ajouterErreur(ACCES_REFUSE);
        statut = -1;
    }
    std::atomic<bool> ecrit{false};
    std::thread ecriture([this, &dossier, &ecrit] {
        sonEcriture(dossier);
        ecrit = true;
    });
    Enfant::patienter([&ecrit] { return ecrit.load(); }, pas,
                      [&] {
                          if (sonAttente) {
                              sonAttente(Avancement{Etape::ECRITURE, depuis(debut), 0, 0});
                          }
                      });
    ecriture.join();
    return statut;
}

/* Launching and power */

void Application::redemarrer() const
{
    sonEcriture(std::string());
    Relance::fermerALExec();
    execlp("reboot", "reboot", static_cast<char*>(nullptr));
}
