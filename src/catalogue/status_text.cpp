/*
 * Turns a file status into a French sentence for the teacher: one function words the cause, and
 * the two others put the file or class in front of it. Causes start in lower case and bring their
 * own full stop, so they only fit after a colon.
 */
#include "catalogue/status_text.h"

namespace motavia::textfile {

std::string failureCause(Status status) {
    switch (status) {
        case Status::Ok: return "aucune erreur.";
        case Status::Missing: return "le fichier est introuvable.";
        case Status::ReadError: return "le fichier existe mais n'a pas pu être lu.";
        case Status::NotEncodable:
            return "le texte contient un caractère que ce fichier ne peut pas enregistrer.";
        case Status::NotPlainFile:
            return "à la place du fichier se trouve un lien ou autre chose qu'un fichier ordinaire\u202F; le "
                   "logiciel ne l'ouvre pas, ni pour le lire ni pour y écrire. Faites vérifier le dossier "
                   "de travail.";
        case Status::Locked:
            return "un autre ordinateur utilise en ce moment le dossier de travail. Réessayez dans un "
                   "instant.";
        // Leaves the switch for the return below, which also answers for a value outside the
        // enumerators, so every path returns a text.
        case Status::WriteError: break;
    }
    return "le dossier de travail est peut-être protégé en écriture ou plein.";
}

std::string unreadableFile(std::string_view fileName, Status status) {
    // The view is copied into a string because + does not join a string and a string_view. U+202F
    // is the narrow no-break space French puts before a colon.
    return "Le fichier " + std::string(fileName) + " n'a pas pu être lu\u202F: " + failureCause(status);
}

std::string unreadableRegister(std::string_view className, std::string_view fileName, Status status) {
    return "La liste des élèves de la classe " + std::string(className) + " (fichier " +
           std::string(fileName) + ") n'a pas pu être lue\u202F: " + failureCause(status);
}

}  // namespace motavia::textfile
