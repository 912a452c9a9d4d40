// Finding GFs in both worlds by text and contents, the catalogue names the finders
// take, and a GF described in text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Find.h"
#include "model/GFText.h"

namespace {

// Both worlds of one search. The plane numbers 1 and 2 given here are how the test maps a hit back
// to its world, through hit.Plane == 1.
struct TWorlds {
  TGFMap Stygien{1};
  TGFMap Eldrien{2};
};

// A few GFs in both worlds with notes, owners and contents to look for.
std::unique_ptr<TWorlds> Fixture() {
  auto worlds = std::make_unique<TWorlds>();
  // Clears first, so the GF's default "Niemand" owner is gone and only the given name can be
  // found. Cells not passed through this keep "Niemand".
  const auto owner = [](TGF& gf, const char* name) {
    gf.Owners.clear();
    gf.Owners.AddUnique(std::make_shared<TGFOwner>(TGFOwner{name}));
  };

  TGF& ford = worlds->Stygien.getElement(10, 30);
  // The second note holds "Furt", "über" and "Fluß", the targets of the note, umlaut and sharp-s
  // cases. The first note matches no query.
  ford.Notes = {"Heer gesichtet", "Furt über den Fluß"};
  owner(ford, "Kara");
  // The city in KF 7 and the tower in the building slot of KF 3 give the hits "Stadt in KF 7" and
  // "Turm in KF 3". No case searches for highland.
  ford.Kf(7).SetTradeCenter(TCity());
  ford.Kf(3).SetBuilding(TTower());
  ford.Kf(1).SetTerrain(THighland());

  TGF& raid = worlds->Stygien.getElement(11, 30);
  // The capital Ü is found by the lower-case query "über", so both the query and the note are
  // case-folded.
  raid.Notes = {"ÜBERFALL an der Grenze"};
  owner(raid, "Bors");
  raid.Kf(1).SetTerrain(TWater());

  TGF& hills = worlds->Stygien.getElement(50, 26);
  owner(hills, "Dörte");
  hills.Kf(12).SetSpecialBuilding(TRuin());
  // Five KF of one terrain give a single hit for the GF, "Gebirge in 5 KF", not one hit per KF.
  for (int n = 20; n < 25; ++n) hills.Kf(n).SetTerrain(TMountain());

  // An earlier row: found before the others of Stygien.
  TGF& north = worlds->Stygien.getElement(90, 2);
  // This GF keeps its default owner, so it is a "Niemand" hit, and its note matches no query.
  north.Notes = {"Kein Hinweis"};
  north.Kf(2).SetSpecialBuilding(TTower());  // a building kind in the other slot
  // Two cities in one GF are joined into one hit, "Stadt in KF 5, 9".
  north.Kf(5).SetTradeCenter(TCity());
  north.Kf(9).SetTradeCenter(TCity());

  TGF& market = worlds->Eldrien.getElement(0, 0);
  // Lower case in the other world: hits come from both maps, with Stygien's listed first.
  market.Notes = {"furt bei Nacht"};
  market.Kf(1).SetTradeCenter(TCity());
  // A cell looked at only: stored, empty, owner "Niemand".
  (void)worlds->Eldrien.getElement(5, 5);
  return worlds;
}

// One hit reduced to the three strings being compared. The defaulted == lets EXPECT_EQ compare
// whole vectors of rows.
struct THitRow {
  std::string World;
  std::string Coord;
  std::string What;
  bool operator==(const THitRow&) const = default;
};

void PrintTo(const THitRow& row, std::ostream* os) { *os << row.World << " " << row.Coord << " " << row.What; }

struct TFindCase {
  const char* Name;
  TFindQuery Query;
  std::vector<THitRow> Hits;
};

void PrintTo(const TFindCase& c, std::ostream* os) { *os << c.Name; }

// A query with only Text set; every other criterion keeps its default.
TFindQuery Text(const char* text) {
  TFindQuery query;
  query.Text = text;
  return query;
}

class FindQueryTest : public testing::TestWithParam<TFindCase> {};

TEST_P(FindQueryTest, FindsTheMatchingGFsOfBothWorldsInOrder) {
  const auto worlds = Fixture();
  std::vector<THitRow> rows;
  // The expected vectors fix the order of the hits as well as their contents.
  for (const TFindHit& hit : FindGFs(worlds->Stygien, worlds->Eldrien, GetParam().Query)) {
    rows.push_back({WorldName(hit.Plane), hit.Coord.ParserText(), hit.What});
    const TGFMap& map = hit.Plane == 1 ? worlds->Stygien : worlds->Eldrien;
    // Position must be the map's own index for the hit's coordinate, and this is checked for every
    // hit.
    EXPECT_EQ(map.CoordSystem().CoordToIndex(hit.Coord), hit.Position) << "the hit's coordinate is its cell's";
  }
  EXPECT_EQ(rows, GetParam().Hits);
}

// Takes the query by value and lets a captureless lambda, converted to the function pointer,
// change it. This lets a case be built inside testing::Values.
TFindQuery With(TFindQuery query, void (*change)(TFindQuery&)) {
  change(query);
  return query;
}

// "uber" finding nothing shows that accents are kept and only case is folded. "niemand" finds no
// cell whose owners the fixture replaced. A tower in the special slot still answers a building
// query. With several criteria set, only GFs meeting all of them are hits, and their parts are
// joined with "; ". An empty query returns no hits.
INSTANTIATE_TEST_SUITE_P(
    Queries, FindQueryTest,
    testing::Values(
        TFindCase{"NoteAnyCase",
                  Text("FURT"),
                  {{"Stygien", "1E+40", "Notiz: Furt über den Fluß"}, {"Eldrien", "2A'-50", "Notiz: furt bei Nacht"}}},
        TFindCase{"UmlautInEitherCase",
                  Text("über"),
                  {{"Stygien", "1E+40", "Notiz: Furt über den Fluß"}, {"Stygien", "1E+39", "Notiz: ÜBERFALL an der Grenze"}}},
        TFindCase{"UmlautAsTyped", Text("uber"), {}},
        TFindCase{"SharpS", Text("FLUß"), {{"Stygien", "1E+40", "Notiz: Furt über den Fluß"}}},
        TFindCase{"OwnerName", Text("dÖrte"), {{"Stygien", "1A+0", "Besitzer: Dörte"}}},
        TFindCase{"OwnerNobodyOnStoredGFs", Text("niemand"),
                  {{"Stygien", "1C'-40", "Besitzer: Niemand"}, {"Eldrien", "2A'-50", "Besitzer: Niemand"},
                   {"Eldrien", "2F'-45", "Besitzer: Niemand"}}},
        TFindCase{"TradeCenter",
                  With({}, [](TFindQuery& q) { q.TradeCenter = TradeCenterCity; }),
                  {{"Stygien", "1C'-40", "Stadt in KF 5, 9"},
                   {"Stygien", "1E+40", "Stadt in KF 7"},
                   {"Eldrien", "2A'-50", "Stadt in KF 1"}}},
        TFindCase{"BuildingInEitherSlot",
                  With({}, [](TFindQuery& q) { q.Building = BuildingTower; }),
                  {{"Stygien", "1C'-40", "Turm in KF 2"}, {"Stygien", "1E+40", "Turm in KF 3"}}},
        TFindCase{"SpecialBuilding",
                  With({}, [](TFindQuery& q) { q.SpecialBuilding = BuildingRuin; }),
                  {{"Stygien", "1A+0", "Ruine in KF 12"}}},
        TFindCase{"TerrainOfOneKF",
                  With({}, [](TFindQuery& q) { q.Terrain = TMountain::Code; }),
                  {{"Stygien", "1A+0", "Gebirge in 5 KF"}}},
        TFindCase{"EveryCriterionMustHold",
                  With(Text("furt"), [](TFindQuery& q) { q.TradeCenter = TradeCenterCity; }),
                  {{"Stygien", "1E+40", "Notiz: Furt über den Fluß; Stadt in KF 7"},
                   {"Eldrien", "2A'-50", "Notiz: furt bei Nacht; Stadt in KF 1"}}},
        TFindCase{"NoGFHasAll",
                  With(Text("kara"), [](TFindQuery& q) { q.SpecialBuilding = BuildingRuin; }), {}},
        TFindCase{"NoHit", Text("Drache"), {}},
        TFindCase{"EmptyQueryFindsNothing", TFindQuery{}, {}}));

TEST(FindTest, FoldCaseLowersAsciiAndLatinCapitalsOnly) {
  // Capitals with umlauts, grave accents and thorn are lowered. ß stays one letter.
  EXPECT_EQ(FoldCase("ÄÖÜ ÀÞ Straße XYZ"), "äöü àþ straße xyz");
  EXPECT_EQ(FoldCase("5×3"), "5×3");  // the multiplication sign has no small letter
  EXPECT_EQ(FoldCase(std::string("a\xC3")), std::string("a\xC3"));  // cut off UTF-8 stays
}

// Lookups accept the German caption or the class name in any case. An unknown name, an empty one
// or a caption with extra characters gives nullopt.
TEST(FindTest, KindsAreFoundByCaptionOrClassName) {
  EXPECT_EQ(TradeCenterOfName("stadt"), TradeCenterCity);
  EXPECT_EQ(TradeCenterOfName("Ruinenstadt"), TradeCenterRuinedCity);
  EXPECT_EQ(TradeCenterOfName("Capital"), TradeCenterCapital);
  EXPECT_EQ(BuildingOfName("DREISTÖCKIGER BERGFRIED"), BuildingThreeStoryDonjon);
  EXPECT_EQ(BuildingOfName("Ruine"), BuildingRuin);
  EXPECT_EQ(BuildingOfName("StreamBridge"), BuildingStreamBridge);
  EXPECT_EQ(TerrainOfName("hochland/wald"), THighlandWoods::Code);
  EXPECT_EQ(TerrainOfName("Gebirge"), TMountain::Code);
  EXPECT_EQ(TradeCenterOfName("Burg"), std::nullopt);
  EXPECT_EQ(BuildingOfName(""), std::nullopt);
  EXPECT_EQ(TerrainOfName("Hochland/"), std::nullopt);
}

TEST(FindTest, ChoicesLeaveOutNoneAndKeepTheSlotsApart) {
  // Reduces choices to their captions so a list can be compared in full and in order.
  const auto captions = [](const std::vector<TFindChoice>& choices) {
    std::vector<std::string> list;
    for (const TFindChoice& c : choices) list.push_back(c.Caption);
    return list;
  };
  // No "none" entry is listed. The building list is separate from the special-building list, which
  // has its own eight entries.
  EXPECT_EQ(captions(TradeCenterChoices()),
            (std::vector<std::string>{"Festung", "Markt", "Stadt", "Provinzhauptstadt", "Hauptstadt", "Ruinenstadt"}));
  EXPECT_EQ(captions(BuildingChoices()),
            (std::vector<std::string>{"Fundament", "Turm", "Bergfried", "Dreistöckiger Bergfried", "Tempelturm",
                                      "Strombrücke", "Pyramidenturm", "Pyramidenbergfried"}));
  EXPECT_EQ(SpecialBuildingChoices().size(), 8u);
  EXPECT_EQ(TerrainChoices().size(), TerrainKinds.size());
}

TEST(GFTextTest, CountsWithPercentages) {
  struct TCase {
    int32_t Count;
    const char* Text;
  };
  // The ratio is passed apart from the count and printed as a percentage with two decimals and the
  // given separator. 1 / 48 = 0.020833 gives "2,08%", and 47 / 48 = 0.979166 gives "97,92%".
  for (const TCase& c : {TCase{0, "0 (0,00%)"}, TCase{1, "1 (2,08%)"}, TCase{12, "12 (25,00%)"},
                         TCase{30, "30 (62,50%)"}, TCase{47, "47 (97,92%)"}, TCase{48, "48 (100,00%)"}})
    EXPECT_EQ(KFCountText(c.Count, c.Count / 48.0, ","), c.Text);
  EXPECT_EQ(KFCountText(12, 0.25, "."), "12 (25.00%)");
}

TEST(GFTextTest, DescribesEveryKFAndTheWholeGF) {
  TGF gf;
  gf.Kf(1).SetTerrain(TStream());
  gf.Kf(1).Terrain().SetStreamDirection(StreamDirectionSW);
  gf.Kf(2).SetTerrain(TPlain());
  gf.Kf(2).SetTradeCenter(TMarket());
  gf.Kf(2).SetBuilding(TStreamBridge());
  gf.Kf(2).Building().SetDirection(SBDirectionNW);
  gf.Kf(2).SetSpecialBuilding(TRuin());
  // AddRiver mirrors side 2 of KF 2 onto side 5 of KF 7, so KF 7 lists the river too. The road on
  // side 7 has no neighbour and stays on KF 2 alone.
  gf.AddRiver(2, 2);
  gf.AddRoad(2, 7);
  gf.Kf(3).SetTerrain(TStream());
  gf.Kf(3).Terrain().SetStreamDirection(static_cast<EStreamDirection>(9));  // stored unchecked
  gf.Notes = {"Furt"};
  gf.Owners.AddUnique(std::make_shared<TGFOwner>(TGFOwner{"Kara"}));
  // An entry with no KF (-1) flagged as potential. The market on KF 2 already added its own entry
  // through the bookkeeping, so that entry is listed first.
  gf.TradeCenters.push_back({TradeCenterFortress, -1, true});

  const std::vector<std::string> lines = DescribeGF(gf);
  ASSERT_EQ(lines.size(), 48u + 10u);
  EXPECT_EQ(lines[0], "KF  1: Strom (fliesst SW)");
  EXPECT_EQ(lines[1], "KF  2: Ebene, Markt, Strombrücke (NW), Ruine; Fluss SE; Drachenstrasse Est");
  EXPECT_EQ(lines[2], "KF  3: Strom");
  EXPECT_EQ(lines[6], "KF  7: Unbekannt; Fluss NW");  // the mirrored side
  EXPECT_EQ(lines[47], "KF 48: Unbekannt");
  // The default owner comes before the added one. Water counts the two stream KF (2 / 48 = 4,17%,
  // REH 8). Land counts only the plain KF 2, whose ruin in the special slot adds nothing.
  const std::vector<std::string> rest(lines.begin() + 48, lines.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"Besitzer: Niemand, Kara", "HZ-Einträge:", "  Markt, KF 2",
                                             "  Festung, ohne KF, möglich", "Notizen:", "  Furt", "Statistik:",
                                             "  Wasser KF: 2 (4,17%), REH 8", "  Land KF: 1 (2,08%), REH 4",
                                             "  Unwirtlich: nein"}));
}

}  // namespace
