/*
 * Holds the civil and military identifiers as two macros that take another macro's name and apply
 * it to each entry, so one list can become declarations, table entries, enumerators or map
 * insertions. Here both lists expand into text constants and then into tables pointing at those
 * constants. CardKeys.h and CardKeys.cpp expand them again, civil before military, so an entry's
 * position fixes its key number: AGRICULTURE is 0 and BRONZE is 1. Inserting or moving an entry
 * renumbers those after it. The prefixes and suffixes at the end stand outside the lists and get
 * no key.
 */
#pragma once
// Every card identifier that the rules code compares against, in one place.
// The lists below generate one constant per identifier (Zov::CardIds::LOUVRE
// is "LOUVRE") and the tables kCivilCardIds / kMilitaryCardIds, which a test
// walks to make sure the card data holds every one of them. Add a card that
// the code names here, never as a literal elsewhere.

#define ZOV_CIVIL_CARD_IDS(X)                                                     \
    /* starting cards and technologies */                                         \
    X(AGRICULTURE) X(BRONZE) X(PHILOSOPHY) X(RELIGION) X(WARRIORS) X(DESPOTISM)    \
    X(IRRIGATION) X(IRON) X(SWORDSMEN) X(PRINTING_PRESS) X(AIR_FORCES)             \
    X(CARTOGRAPHY) X(WARFARE)                                                     \
    /* governments */                                                             \
    X(MONARCHY) X(THEOCRACY) X(CONSTITUTIONAL_MONARCHY) X(DEMOCRACY)               \
    X(COMMUNISM) X(FUNDAMENTALISM)                                                \
    /* wonders */                                                                 \
    X(LIBRARY_OF_ALEXANDRIA) X(PYRAMIDS) X(COLOSSUS) X(COLOSSUS_2)                 \
    X(HANGING_GARDENS) X(HANGING_GARDENS_2) X(ACROPOLIS) X(STONEHENGE)             \
    X(SILK_ROAD) X(ROMAN_ROADS) X(GREAT_WALL) X(ST_PETERS_BASILICA)                \
    X(ST_PETERS_BASILICA_2) X(UNIVERSITAS_CAROLINA) X(TAJ_MAHAL) X(HIMEJI_CASTLE)  \
    X(MACHU_PICCHU) X(FORBIDDEN_CITY) X(COLOSSEUM) X(TRANSCONTINENTAL_RAILROAD)    \
    X(TRANSCONTINENTAL_RAILROAD_2) X(OCEAN_LINER_SERVICE) X(OCEAN_LINER_SERVICE_2) \
    X(STATUE_OF_LIBERTY) X(KREMLIN) X(EIFFEL_TOWER) X(LOUVRE) X(HARVARD) X(SUEZ)   \
    X(HOLLYWOOD) X(INTERNET) X(FIRST_SPACE_FLIGHT) X(FAST_FOOD_CHAINS)             \
    X(EMPIRE_STATE) X(RED_CROSS) X(UNITED_NATIONS) X(MANHATTAN_PROJECT)            \
    /* leaders */                                                                 \
    X(ABRETH_KELOTRA) X(BELVAMOR) X(BRENKOTH) X(BRESKO) X(DANTREVO)               \
    X(DEBRANIL_SELMARDO) X(DERVANT_HALSTREN) X(DICTATOR) X(DOVRIN_PASKUVEN)       \
    X(ESTRIVA_LOSKENDE) X(FENDROSK) X(FERNOT_PUVO) X(FORNAVEL) X(GOLSTAV)          \
    X(HESKU_VORLU) X(HORMAK) X(IRMESTA_OF_TULM) X(KEMBRALT_HORVANTE)               \
    X(KEMBRALT_HORVANTE_2) X(KOSTRELA) X(LODVAN_KORMAVEL_GROMPEL)                 \
    X(LODVAN_KORMAVEL_GROMPEL_2) X(MERVIDO_SODREVAL) X(MIRVAYNE) X(OBRIMA_SPORNAL) \
    X(OLTRIS_KADVORN) X(OMBAR_TALKUNE) X(OMBRIEL_VOLKARN) X(ORMESTIL) X(ORMESTIL_2) \
    X(OSMINDRA) X(OSPERIN_TRASKELL) X(OSPERIN_TRASKELL_2) X(PENDRIK_WOLTRIM)      \
    X(PRADOLET) X(PRETOLIN) X(QUELMARO) X(SERRAVIN) X(SORIVANE) X(SULKIRO)        \
    X(TARVUSH_UDRIM) X(TASMIRO_DA_JOLBREK) X(TEVRO_DOMBREL) X(TIRAKUN_OSTREFO)    \
    X(TIRAKUN_OSTREFO_2) X(TOLVAREK) X(TOLVAREK_2) X(TORBIS_FELNOR)               \
    X(TOSELDA_GUNDRELL) X(TOVARIK) X(TRENWYTH) X(TUTOR_A) X(UMBREVA)              \
    X(VAUDREL_QUENDRAS) X(VAUDREL_QUENDRAS_2) X(VORDANIK_THE_GREAT) X(YORL_DRAVOK) \
    X(YOSTRAM_VELMORA) X(ZORVENIK_PELDRAMO) X(ZUMELDO)                            \
    /* action cards named whole */                                                \
    X(ENGINEERING_GENIUS_0) X(ENDOWMENT_FOR_THE_ARTS_3) X(MILITARY_BUILD_UP_3)

// The entries have no separators, because a declaration needs a semicolon and an enumerator a
// comma; each expanding macro brings its own. Notes between entries must be block comments: the
// backslashes join the lines before comments are removed, so a // would swallow the rest of the
// list. Each name must be a valid C++ identifier and occur once across both lists. A number at the
// end belongs to the name, so REVOLUTION_IN_WARFARE and REVOLUTION_IN_WARFARE_2 are separate
// entries with separate keys.
#define ZOV_MILITARY_CARD_IDS(X)                                                  \
    /* events of age A */                                                         \
    X(DEVELOPMENT_OF_AGRICULTURE) X(DEVELOPMENT_OF_CIVIL_LIFE)                    \
    X(DEVELOPMENT_OF_CRAFTS) X(DEVELOPMENT_OF_MARKETS) X(DEVELOPMENT_OF_PLANNING)  \
    X(DEVELOPMENT_OF_POLITICS) X(DEVELOPMENT_OF_RELIGION) X(DEVELOPMENT_OF_SCIENCE) \
    X(DEVELOPMENT_OF_SETTLEMENT) X(DEVELOPMENT_OF_TRADE_ROUTES)                   \
    X(DEVELOPMENT_OF_WARFARE) X(FREEDOM_OF_MOVEMENT)                              \
    /* events of age I */                                                         \
    X(RATS) X(PESTILENCE) X(RAIDERS) X(BARBARIANS) X(FORAY) X(REIGN_OF_TERROR)     \
    X(IMMIGRATION) X(CRUSADES) X(UNCERTAIN_BORDERS) X(REBELLION)                   \
    X(SCIENTIFIC_BREAKTHROUGH) X(GOOD_HARVEST) X(NEW_DEPOSITS)                     \
    X(CULTURAL_INFLUENCE) X(BORDER_CONFLICT) X(DARK_AGES)                          \
    X(SPREADING_THE_KNOWLEDGE) X(WISDOM_OF_THE_ANCESTORS) X(CALL_TO_ARMS)          \
    /* events of age II */                                                        \
    X(ICONOCLASM) X(RAVAGES_OF_TIME) X(TERRORISM) X(CIVIL_UNREST) X(NATIONAL_PRIDE) \
    X(CRIME_WAVE) X(INDEPENDENCE_DECLARATION) X(EMIGRATION) X(COLD_WAR)            \
    X(REFUGEES) X(INTERNATIONAL_AGREEMENT) X(PROSPERITY)                           \
    X(POPULARIZATION_OF_SCIENCE) X(ECONOMIC_PROGRESS) X(POLITICS_OF_STRENGTH)      \
    X(POLITICS_OF_APPEASEMENT) X(INTERNATIONAL_NEGOTIATIONS)                       \
    X(REVOLUTION_IN_WARFARE) X(REVOLUTION_IN_WARFARE_2) X(ARMS_INDUSTRY)           \
    /* impact events of age III */                                                \
    X(IMPACT_OF_INDUSTRY) X(IMPACT_OF_AGRICULTURE) X(IMPACT_OF_COMPETITION)        \
    X(IMPACT_OF_PROGRESS) X(IMPACT_OF_WONDERS) X(IMPACT_OF_POPULATION)             \
    X(IMPACT_OF_COLONIES) X(IMPACT_OF_GOVERNMENT) X(IMPACT_OF_ARCHITECTURE)        \
    X(IMPACT_OF_STRENGTH) X(IMPACT_OF_SCIENCE) X(IMPACT_OF_CULTURE)                \
    X(IMPACT_OF_HAPPINESS) X(IMPACT_OF_TECHNOLOGY) X(IMPACT_OF_BALANCE)            \
    X(IMPACT_OF_VARIETY) X(IMPACT_OF_MODERNIZATION) X(IMPACT_OF_HARMONY)           \
    /* territories and bonus cards */                                             \
    X(INHABITED_TERRITORY_1) X(AUTONOMOUS_TERRITORY_2)                            \
    X(DEFENCE_COLONISATION_1) X(DEFENCE_COLONISATION_2)                           \
    /* tactics */                                                                 \
    X(FIGHTING_BAND) X(MEDIEVAL_ARMY) X(LEGION) X(CONQUISTADORS)                  \
    /* aggressions */                                                             \
    X(RAID_1) X(RAID_2) X(RAID_3) X(ANNEX) X(INFILTRATE) X(SPY)                    \
    X(ARMED_INTERVENTION) X(KIDNAPPING) X(ENSLAVE_1) X(EXPLOITING)                 \
    /* wars */                                                                    \
    X(WAR_OVER_TERRITORY) X(WAR_OVER_TECHNOLOGY) X(WAR_OVER_CULTURE) X(WAR_HYBRID) \
    /* pacts */                                                                   \
    X(PROMISE_OF_MILITARY_PROTECTION) X(MILITARY_ALLIANCE)                        \
    X(ACCEPTANCE_OF_SUPREMACY) X(LOSS_OF_SOVEREIGNITY) X(PEACE_TREATY)            \
    X(OPEN_BORDERS_AGREEMENT) X(INTERNATIONAL_TOURISM)                            \
    X(INTERNATIONAL_TRADE_AGREEMENT) X(SCIENTIFIC_COOPERATION)                    \
    X(TRADE_ROUTES_AGREEMENT) X(NAVAL_TRADE_AGREEMENT)                            \
    /* leaders' special cards */                                                  \
    X(VORDANIKS_CONQUEST) X(MIRVAYNES_EXPANSION) X(PRADOLET_OLYMPIC)

namespace Zov::CardIds {

// The # operator turns the entry's spelling into its text, so X(SUEZ) yields a char array SUEZ
// holding "SUEZ", and constant and text cannot drift apart. Being inline, the array is one object
// shared by all sources that include the header. Its sizeof counts the terminating zero: 5 for
// SUEZ, not 4.
#define ZOV_DECLARE_CARD_ID(name) inline constexpr const char name[] = #name;
// Both lists declare into the same namespace, so a name entered twice, even once in each list,
// stops the build here as a redefinition. These declarations must come before the tables, which
// refer to the constants by name.
ZOV_CIVIL_CARD_IDS(ZOV_DECLARE_CARD_ID)
ZOV_MILITARY_CARD_IDS(ZOV_DECLARE_CARD_ID)
#undef ZOV_DECLARE_CARD_ID

#define ZOV_LIST_CARD_ID(name) name,
inline constexpr const char* const kCivilCardIds[] = {ZOV_CIVIL_CARD_IDS(ZOV_LIST_CARD_ID)};
// The array length follows from the list and there is no null entry at the end, so walk the tables
// with a range-based for or std::size. Table positions match key order: kCivilCardIds[0] has key
// 0, while kMilitaryCardIds[0], DEVELOPMENT_OF_AGRICULTURE, has a key equal to the number of civil
// entries.
inline constexpr const char* const kMilitaryCardIds[] = {ZOV_MILITARY_CARD_IDS(ZOV_LIST_CARD_ID)};
#undef ZOV_LIST_CARD_ID

// Families recognised by the beginning or a part of the identifier; at least
// one card of the data matches each.
inline constexpr const char kRaidPrefix[] = "RAID_";
// Neither list names a card beginning with this, so walking the two tables does not cover the
// family, unlike RAID_ with its three entries.
inline constexpr const char kPlunderPrefix[] = "PLUNDER_";
// Ten characters long with the closing underscore, so skipping them in IMPACT_OF_SCIENCE leaves
// SCIENCE.
inline constexpr const char kImpactPrefix[] = "IMPACT_OF_";
// No listed identifier ends in this, and KeyOfId compares whole texts, so an identifier with this
// ending gets CardKey::None.
inline constexpr const char kRavagedSuffix[] = "_RAVAGED";
// The variant of a two-sided card ("ORMESTIL" and "ORMESTIL_2").
inline constexpr const char kVariantSuffix[] = "_2";

}  // namespace Zov::CardIds
