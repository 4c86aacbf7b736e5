#pragma once
// Every word that the backup commands print, in one place (UTF-8), so that another language
// is one more table like this one.

#include <string_view>

namespace vantor {

struct ReportTexts {
    std::string_view savegame = "Spielstand";
    std::string_view money = "Geld";
    std::string_view noMoney = "nicht lesbar";
    std::string_view base = "Basis";
    std::string_view layout = "Anlagen";
    std::string_view store = "Lager";
    std::string_view row = "Reihe";
    std::string_view column = "Spalte";
    std::string_view emptyCell = "Unbenutzt";
    std::string_view code = "Code";
    std::string_view finished = "fertig";
    std::string_view day = "Tag";
    std::string_view days = "Tage";
    std::string_view soldier = "Soldat";
    std::string_view noSoldiers = "keine Soldaten";
    std::string_view dead = "tot";
    std::string_view alive = "lebt";
    std::string_view missing = "-";
    // The soldier screen's captions, in its order.
    std::string_view courage = "Mut";
    std::string_view rank = "Rang";
    std::string_view armour = "Rüstung";
    std::string_view woundRecovery = "Wundheilungen";
    std::string_view timeUnits = "Zeiteinheiten";
    std::string_view health = "Gesundheit";
    std::string_view stamina = "Ausdauer";
    std::string_view throwingAccuracy = "Wurfgenauigkeit";
    std::string_view firingAccuracy = "Treffgenauigkeit";
    std::string_view strength = "Stärke";
    std::string_view reactions = "Reaktion";
    std::string_view msSkill = "M.S. Fähigkeiten";
    std::string_view msStrength = "M.S. Stärke";
    std::string_view msTraining = "M.S.-Training";
    std::string_view yes = "ja";
    std::string_view no = "nein";
    // The backup commands.
    std::string_view noBackups = "Keine Sicherungen in VANTOR.BAK";
    std::string_view noBackupOf = "Keine Sicherung von";
    std::string_view noSuchBackup = "Keine passende Sicherung von";
    std::string_view unchanged = "gleich wie jetzt";
    std::string_view differs = "anders als jetzt:";
    std::string_view incomplete = "unvollständig";
    std::string_view restored = "zurückgeholt: Sicherung vom";
    std::string_view savedBefore = "der Stand davor ist gesichert als";
    std::string_view noChanges = "Keine Änderungen";
    std::string_view notFound = "nicht gefunden";
    // Why a backup command or a backup was refused.
    std::string_view unavailable = "Sicherungen gibt es unter Windows noch nicht";
    std::string_view folderUnreadable = "Ordner nicht lesbar";
    std::string_view unreadable = "nicht lesbar";
    std::string_view isLink = "ist ein Link";
    std::string_view notRegular = "ist keine gewöhnliche Datei";
    std::string_view hardLinked = "hat mehr als einen Namen (harter Link)";
    std::string_view nothingChanged = "nichts verändert";
    std::string_view backup = "Sicherung";
    std::string_view isIncomplete = "ist unvollständig";
    std::string_view inUse = "wird gerade von einem laufenden Vantor benutzt";
    std::string_view inTheWay = "ist im Weg (bitte entfernen)";
};

// The German texts, the program's language.
const ReportTexts& reportTexts();

}  // namespace vantor
