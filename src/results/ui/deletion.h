// The two teacher entries of the Elèves menu that delete recorded results:
// those of the chosen pupil, and those of every pupil of the chosen class.
// Each closes teacher mode first, asks before deleting anything, and leaves
// the start window with no pupil to play for.
#pragma once

namespace motavia::ui {

class Session;

// "&Suppression des résultats de l'élève choisi" (mnuSupRésultElevChoisi).
void deleteChosenPupilResults(Session& session);

// "Suppression des résultats de &tous les élèves de la classe choisie"
// (mnuSuppRésultatsElèves).
void deleteClassResults(Session& session);

}  // namespace motavia::ui
