// The map data file: the bytes written, every version read back, errors, truncation.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <tuple>
#include <typeinfo>

#include "files/KUVFile.h"
#include "support/MapFileWriter.h"

namespace {

using kuvtest::LoadedMapAs7;
using kuvtest::MapFileBytes;
using kuvtest::TBytes;
using kuvtest::TByteWriter;
using kuvtest::TTestGf;
using kuvtest::TTestKf;
using kuvtest::TTestMapFile;
using kuvtest::ToTestGf;
using kuvtest::ToTestGfs;

// A GF that uses every part of a record; versions that lack a part just leave it out.
TTestGf SampleGf(int32_t x, int32_t y) {
  // Each KF's values are derived from its number n; for n = 3 the formulas below give terrain 203,
  // slope 3, river 15, wall 21 and road 249.
  TTestGf gf;
  gf.X = x;
  gf.Y = y;
  // Entries are type, KF number and potential flag; the first entry's KF 12 also gets a trade
  // center code below, which the loader uses to mark entries.
  gf.TradeCenters = {{3, 12, true}, {1, 30, false}, {2, 40, true}};
  // Kara appears twice; the loaded model holds each owner once, as StoreSample's AddUnique and the
  // version test's expected owner list show.
  gf.Owners = {"Kara", "Bors", "Kara"};
  // A 300-character line does not fit one length byte, and the last line carries multi-byte text.
  gf.Notes = {"erste Zeile", std::string(300, 'n'), "Brücke über den Fluß"};
  for (int n = 1; n <= KFCount; ++n) {
    TTestKf& k = gf.K(n);
    // A KF number divisible by 7 gets terrain 2, the code an untouched KF is written with in the
    // version-7 layout test; the others get 200 to 208.
    k.Terrain = n % 7 == 0 ? 2 : 200 + (n % 9);
    // The modulo keeps each edge value within 6 bits and the road within 12 bits, the widths the
    // writer keeps (see the mask test), so no value is cut on writing.
    k.Slope = n % 64;
    k.River = (n * 5) % 64;
    k.Wall = (n * 7) % 64;
    k.Pass = (n * 11) % 64;
    k.Road = (n * 83) % 4096;
    k.Gate = (n * 13) % 64;
    k.Cliff = (n * 17) % 64;
    k.Wadi = (n * 19) % 64;
    k.Trench = (n * 23) % 64;
    k.Landing = (n * 29) % 64;
    k.Passage = (n * 31) % 64;
    k.Bridge = (n * 37) % 64;
    k.Channel = (n * 41) % 64;
    k.Rapids = (n * 43) % 64;
  }
  // Terrain 101 with a stream direction is read back with its direction from version 3 on; terrain
  // 4 keeps its direction only in version 7 (see the stream-direction test).
  gf.K(2).Terrain = 101;
  gf.K(2).StreamDirection = 2;
  gf.K(3).Terrain = 4;
  gf.K(3).StreamDirection = 6;
  gf.K(4).Terrain = 101;
  gf.K(4).StreamDirection = 5;
  // Trade center codes on KFs 12, 20 and 21; in the version-6 test they come back as City, Market
  // and RuinedCity entries in KF order.
  gf.K(12).TradeCenter = 3;
  gf.K(20).TradeCenter = 2;
  gf.K(21).TradeCenter = 100;
  // Building codes 41 and 60 and special codes 44 and 47 match the split that versions 1 to 3
  // apply to a single building code; KF 7's code 51 carries a bridge direction.
  gf.K(5).Building = 20;
  gf.K(6).Building = 41;
  gf.K(7).Building = 51;
  gf.K(7).BridgeDirection = 5;
  gf.K(8).Building = 60;
  gf.K(9).SpecialBuilding = 44;
  gf.K(10).Building = 21;
  gf.K(10).SpecialBuilding = 47;
  return gf;
}

// Three Stygien GFs and two Eldrien ones, each at its own cell inside the grid.
TTestMapFile SampleFile(int version) {
  TTestMapFile file;
  file.Version = version;
  file.Stygien = {SampleGf(0, 0), SampleGf(50, 26), SampleGf(100, 77)};
  TTestGf other = SampleGf(7, 76);
  // Dana occurs only here, so a version-7 load lists it third, after Kara and Bors from the
  // Stygien records read first.
  other.Owners = {"Bors", "Dana"};
  other.Notes.clear();
  file.Eldrien = {other, SampleGf(60, 3)};
  return file;
}

// Fixture holding two maps (plane 1 Stygien, plane 2 Eldrien), an owner list and a data file bound
// to all three; each test starts with fresh ones.
class MapDataFileTest : public testing::Test {
 protected:
  // Reads bytes saved as a file into the fixture's maps and owner list.
  void Read(const TBytes& bytes) {
    // Goes through a real file on disk so File.Read's opening path is covered; the maps are filled
    // in place.
    kuvtest::SaveBytes(Path, bytes);
    File.Read(Path);
  }
  // Serialises the fixture's current maps into memory with a fresh data file; no owner list is
  // attached for writing.
  TBytes Written() {
    TMemorySink sink;
    TKUVMapDataFile(Stygien, Eldrien).WriteTo(sink);
    return sink.Bytes;
  }
  // Names in list order, which is the order in which names were first added.
  std::vector<std::string> OwnerNames() const {
    std::vector<std::string> names;
    for (const auto& owner : Owners) names.push_back(owner->Name);
    return names;
  }

  kuvtest::TTempDir Dir;
  // Dir must be declared before Path, since members initialise in declaration order and Path is
  // built from it.
  std::string Path = Dir / "Quolmira.map";
  TGFOwnerList Owners;
  TGFMap Stygien{1};
  TGFMap Eldrien{2};
  // Built in a lambda so GFOwnerList is set before any test uses File; declared after the maps and
  // the list so the references it takes point to constructed objects.
  TKUVMapDataFile File = [this] {
    TKUVMapDataFile file(Stygien, Eldrien);
    file.GFOwnerList = &Owners;
    return file;
  }();
};

TEST_F(MapDataFileTest, TwoEmptyMapsGiveTwelveBytes) {
  EXPECT_EQ(Written(), (TBytes{6, 4, 'K', 'U', 'V', 'M', 2, 7, 2, 0, 2, 0}));
}

TEST_F(MapDataFileTest, RecordLayoutOfVersion7) {
  // getElement creates the GF at (3, 4); every other KF stays untouched.
  TGF& gf = Stygien.getElement(3, 4);
  gf.Kf(1).SetTerrain(TPlain());
  // A new GF already holds a default owner (the mask test reads it as Niemand), so it is cleared
  // before adding Ab.
  gf.Owners.clear();
  gf.Owners.push_back(std::make_shared<TGFOwner>(TGFOwner{"Ab"}));
  gf.TradeCenters.push_back({TradeCenterCity, 300, true});
  gf.Notes.push_back("x");
  // Each value carries a marker byte: 2 for a one-byte integer, 3 for a two-byte one written low
  // byte first (KF 300 is 3, 44, 1 since 44 + 256 = 300), 6 for a string followed by its length
  // byte.
  TBytes expected{6, 4, 'K', 'U', 'V', 'M', 2, 7, 2, 1,  // Stygien: one GF
                  2, 3, 2, 4,                            // x, y
                  2, 1, 2, 3, 3, 44, 1, 9,               // one entry: City, KF 300, potential
                  2, 1, 6, 2, 'A', 'b',                  // one owner
                  2, 1, 6, 1, 'x',                       // one note line
                  3, 200, 0, 2, 0, 2, 0, 2, 0};          // KF 1: Plain, no trade center, no buildings
  // After the four codes of KF 1 come its 14 edge values, each the one-byte integer zero.
  for (int i = 0; i < 14; ++i) expected.insert(expected.end(), {2, 0});
  // Untouched KFs 2 to KFCount write terrain code 2 and then the same zeros, so each KF takes 18
  // values in the record.
  for (int n = 2; n <= KFCount; ++n) {
    expected.insert(expected.end(), {2, 2, 2, 0, 2, 0, 2, 0});
    for (int i = 0; i < 14; ++i) expected.insert(expected.end(), {2, 0});
  }
  expected.insert(expected.end(), {2, 0});  // Eldrien: none
  EXPECT_EQ(Written(), expected);
}

// Builds in the model what SampleGf describes, through the model's own operations.
void StoreSample(TGFMap& map, const TTestGf& sample) {
  // getElement creates the cell's GF if needed; owners are cleared first so the default owner does
  // not stay beside the sample's names.
  TGF& gf = map.getElement(sample.X, sample.Y);
  gf.Owners.clear();
  // AddUnique drops the repeated Kara, matching what a version-7 load keeps.
  for (const std::string& name : sample.Owners) gf.Owners.AddUnique(std::make_shared<TGFOwner>(TGFOwner{name}));
  for (const auto& e : sample.TradeCenters)
    gf.TradeCenters.push_back({static_cast<ETradeCenterType>(e.Type), e.KF, e.Potential});
  gf.Notes = sample.Notes;
  // Every KF is overwritten, so earlier content of the cell leaves no trace in the KFs.
  for (int n = 1; n <= KFCount; ++n) {
    const TTestKf& k = sample.K(n);
    TKf& kf = gf.Kf(n);
    TTerrain terrain(static_cast<uint16_t>(k.Terrain));
    // The direction is set on the terrain value before it goes into the KF; the bridge direction
    // likewise travels inside the building value.
    terrain.SetStreamDirection(static_cast<EStreamDirection>(k.StreamDirection));
    kf.SetTerrain(terrain);
    kf.SetTradeCenter(TTradeCenter(static_cast<uint8_t>(k.TradeCenter)));
    TBuilding building(static_cast<uint8_t>(k.Building));
    building.SetDirection(static_cast<EStreamBridgeDirection>(k.BridgeDirection));
    kf.SetBuilding(building);
    kf.SetSpecialBuilding(TBuilding(static_cast<uint8_t>(k.SpecialBuilding)));
    // The casts keep only the low bits; the sample's values already fit.
    kf.Slope = static_cast<uint8_t>(k.Slope);
    kf.River = static_cast<uint8_t>(k.River);
    kf.Wall = static_cast<uint8_t>(k.Wall);
    kf.Pass = static_cast<uint8_t>(k.Pass);
    kf.Road = static_cast<uint16_t>(k.Road);
    kf.Gate = static_cast<uint8_t>(k.Gate);
    kf.Cliff = static_cast<uint8_t>(k.Cliff);
    kf.Wadi = static_cast<uint8_t>(k.Wadi);
    kf.Trench = static_cast<uint8_t>(k.Trench);
    kf.Landing = static_cast<uint8_t>(k.Landing);
    kf.Passage = static_cast<uint8_t>(k.Passage);
    kf.Bridge = static_cast<uint8_t>(k.Bridge);
    kf.Channel = static_cast<uint8_t>(k.Channel);
    kf.Rapids = static_cast<uint8_t>(k.Rapids);
  }
}

TEST_F(MapDataFileTest, WritesEveryPartOfTheModel) {
  // LoadedFileAs7 gives what reading the sample yields, as a version-7 file; putting that into the
  // model and writing must produce exactly its bytes.
  TTestMapFile expected = kuvtest::LoadedFileAs7(SampleFile(7));
  for (const TTestGf& gf : expected.Stygien) StoreSample(Stygien, gf);
  for (const TTestGf& gf : expected.Eldrien) StoreSample(Eldrien, gf);
  EXPECT_EQ(Written(), MapFileBytes(expected));
}

TEST_F(MapDataFileTest, WriterMasksEdgeSets) {
  // River 0xFF, Channel 0xC1 and Road 0xFFFF are wider than the file keeps: the writer keeps the
  // low 6 bits of an edge set and the low 12 bits of the road.
  TKf& kf = Stygien.getElement(0, 0).Kf(1);
  kf.SetTerrain(TPlain());
  kf.River = 0xFF;
  kf.Channel = 0xC1;
  kf.Road = 0xFFFF;
  const TBytes bytes = Written();
  // Reads the written bytes value by value, skipping the magic string first.
  TValueReader reader(bytes);
  reader.ReadString();
  for (int i = 0; i < 6; ++i) reader.ReadInteger();  // version, count, x, y, entries, owners
  EXPECT_EQ(reader.ReadString(), "Niemand");
  EXPECT_EQ(reader.ReadInteger(), 0);  // notes
  EXPECT_EQ(reader.ReadInteger(), 200);
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_EQ(reader.ReadInteger(), 0);
  EXPECT_EQ(reader.ReadInteger(), 0);
  // In the order the sample fills them (slope, river, wall, pass, road, gate, cliff, wadi, trench,
  // landing, passage, bridge, channel, rapids): river 0xFF becomes 0x3F, road 0xFFFF becomes 0xFFF
  // and channel 0xC1 becomes 0xC1 & 0x3F = 1.
  const int32_t expectedEdges[] = {0, 0x3F, 0, 0, 0xFFF, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  for (int32_t e : expectedEdges) EXPECT_EQ(reader.ReadInteger(), e);
}

// Runs the tests below once for each file version given by the instantiation.
class MapDataFileVersionTest : public MapDataFileTest, public testing::WithParamInterface<int> {};

TEST_P(MapDataFileVersionTest, LoadsWhatItsVersionHolds) {
  const int version = GetParam();
  const TTestMapFile file = SampleFile(version);
  Read(MapFileBytes(file));
  // Version() reports the version read from the file, not the one a later write produces.
  EXPECT_EQ(File.Version(), version);
  // LoadedMapAs7 models what a file of this version holds, expressed as version-7 records.
  EXPECT_EQ(ToTestGfs(Stygien), LoadedMapAs7(file.Stygien, version));
  EXPECT_EQ(ToTestGfs(Eldrien), LoadedMapAs7(file.Eldrien, version));
  // Files before version 7 give only the first GF's default Niemand to the list; version 7 lists
  // names once each in first-appearance order: Kara, Bors from Stygien, then Dana.
  const std::vector<std::string> owners =
      version < 7 ? std::vector<std::string>{"Niemand"} : std::vector<std::string>{"Kara", "Bors", "Dana"};
  EXPECT_EQ(OwnerNames(), owners);
}

TEST_P(MapDataFileVersionTest, ResavingGivesTheVersion7File) {
  // Whatever version was read, writing produces the version-7 file of the loaded content.
  const TTestMapFile file = SampleFile(GetParam());
  Read(MapFileBytes(file));
  EXPECT_EQ(Written(), MapFileBytes(kuvtest::LoadedFileAs7(file)));
}

// testing::Range excludes its end, so versions 1 to 7 run.
INSTANTIATE_TEST_SUITE_P(Versions, MapDataFileVersionTest, testing::Range(1, 8));

// One KF with the given content at KF 1 of a GF at (1, 1), then KF 2 with a plain.
TBytes OneKfFile(int version, const TTestKf& kf) {
  // KF 2's slope 9 follows KF 1; the tests check it to catch a reader that takes the wrong number
  // of values for KF 1.
  TTestMapFile file;
  file.Version = version;
  TTestGf gf;
  gf.X = 1;
  gf.Y = 1;
  gf.K(1) = kf;
  gf.K(2).Terrain = 200;
  gf.K(2).Slope = 9;
  file.Stygien.push_back(gf);
  return MapFileBytes(file);
}

TEST_F(MapDataFileTest, OneBuildingCodeOfVersions1To3IsSplit) {
  struct TCase {
    int32_t Code;
    EBuildingType Building;
    EBuildingType Special;
  };
  // Codes 40, 41, 47, 60 and 61 become a special building, 20, 50 and 51 a building, and 99
  // neither.
  const TCase cases[] = {
      {41, BuildingNone, BuildingRuin},
      {40, BuildingNone, BuildingGnippahellir},
      {47, BuildingNone, BuildingGHZ},
      {60, BuildingNone, BuildingPyramidTower},
      {61, BuildingNone, BuildingPyramidDonjon},
      {20, BuildingTower, BuildingNone},
      {50, BuildingRiverBridge, BuildingNone},
      {51, BuildingStreamBridge, BuildingNone},
      {99, BuildingNone, BuildingNone},
  };
  for (int version = 1; version <= 3; ++version) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "version " << version << ", code " << c.Code);
      TTestKf kf;
      // Terrain 300 loads as Highland (see the code-cutting test), so KF 1 has a terrain.
      kf.Terrain = 300;
      kf.Building = c.Code;
      // The file carries a bridge direction only from version 3 on; for versions 1 and 2 the
      // reader sets East, as the check below expects.
      kf.BridgeDirection = SBDirectionSW;
      // Fresh maps and list per case so no case sees another's GF.
      TGFOwnerList owners;
      TGFMap stygien(1), eldrien(2);
      TKUVMapDataFile file(stygien, eldrien);
      file.GFOwnerList = &owners;
      file.ReadFromBytes(OneKfFile(version, kf), "x");
      const TGF* gf = stygien.Peek(1, 1);
      ASSERT_NE(gf, nullptr);
      EXPECT_EQ(gf->Kf(1).Building().BuildingType(), c.Building);
      EXPECT_EQ(gf->Kf(1).SpecialBuilding().BuildingType(), c.Special);
      if (c.Building == BuildingStreamBridge) {  // the direction follows from version 3 on
        EXPECT_EQ(gf->Kf(1).Building().Direction(), version == 3 ? SBDirectionSW : SBDirectionE);
      }
      // Slope 9 on KF 2 shows the reader stayed aligned after KF 1's codes.
      EXPECT_EQ(gf->Kf(2).Slope, 9);
    }
  }
}

TEST_F(MapDataFileTest, StreamDirectionFollowsTheRulesOfEachVersion) {
  struct TCase {
    int Version;
    int32_t Terrain;
    EStreamDirection Direction;  // after reading; DontCare where the file has none
  };
  // Terrain 101 keeps its direction from version 3 on, terrain 4 only in version 7; in the other
  // cases the reader gives DontCare.
  const TCase cases[] = {
      {1, 101, StreamDirectionDontCare}, {2, 101, StreamDirectionDontCare}, {3, 101, StreamDirectionSW},
      {6, 101, StreamDirectionSW},       {7, 101, StreamDirectionSW},       {3, 4, StreamDirectionDontCare},
      {6, 4, StreamDirectionDontCare},   {7, 4, StreamDirectionSW},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.Version << ", terrain " << c.Terrain);
    TTestKf kf;
    kf.Terrain = c.Terrain;
    kf.StreamDirection = StreamDirectionSW;
    // Trade center 1 loads as Fortress, which checks that reading the direction or skipping it
    // consumed the right values.
    kf.TradeCenter = 1;
    TGFOwnerList owners;
    TGFMap stygien(1), eldrien(2);
    TKUVMapDataFile file(stygien, eldrien);
    file.GFOwnerList = &owners;
    file.ReadFromBytes(OneKfFile(c.Version, kf), "x");
    const TGF* gf = stygien.Peek(1, 1);
    ASSERT_NE(gf, nullptr);
    EXPECT_EQ(gf->Kf(1).Terrain().TerrainType(), c.Terrain);
    EXPECT_EQ(gf->Kf(1).Terrain().StreamDirection(), c.Direction);
    EXPECT_EQ(gf->Kf(1).TradeCenter().TradeCenterType(), TradeCenterFortress);
    EXPECT_EQ(gf->Kf(2).Slope, 9);
  }
}

// Codes are cut to their stored width before lookup: terrain 65536 + 300 gives 300, trade center
// 256 + 3 gives 3, special 512 + 44 gives 44, river 0x7FFF gives 0x3F and road -1 gives 0xFFF.
TEST_F(MapDataFileTest, CodesAreCutToTheirBitsAndUnknownCodesLoadAsNone) {
  TTestKf kf;
  kf.Terrain = 65536 + 300;  // Highland
  kf.TradeCenter = 256 + 3;  // City
  // Code 99 has no building kind and loads as none, with no error.
  kf.Building = 99;          // not in the catalogue
  kf.SpecialBuilding = 512 + 44;
  kf.River = 0x7FFF;
  kf.Road = -1;
  TTestKf stream;
  stream.Terrain = 101;
  stream.StreamDirection = 300;  // stored unchecked, low 8 bits
  // Trade center 7 is no known type and loads as none.
  stream.TradeCenter = 7;
  stream.Building = 51;
  // Bridge direction 9 is kept as read, outside the 0 to 5 that the random fill uses.
  stream.BridgeDirection = 9;
  TTestKf unknown;
  // Terrain 999 is no known terrain and loads as TUnknown.
  unknown.Terrain = 999;
  TTestMapFile file;
  TTestGf gf;
  gf.X = 2;
  gf.Y = 3;
  gf.K(1) = kf;
  gf.K(2) = stream;
  gf.K(3) = unknown;
  file.Stygien.push_back(gf);
  Read(MapFileBytes(file));
  const TGF* loaded = Stygien.Peek(2, 3);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Kf(1).Terrain().TerrainType(), THighland::Code);
  EXPECT_EQ(loaded->Kf(1).TradeCenter().TradeCenterType(), TradeCenterCity);
  EXPECT_EQ(loaded->Kf(1).Building().BuildingType(), BuildingNone);
  EXPECT_EQ(loaded->Kf(1).SpecialBuilding().BuildingType(), BuildingPortal);
  EXPECT_EQ(loaded->Kf(1).River, 0x3F);
  EXPECT_EQ(loaded->Kf(1).Road, 0xFFF);
  EXPECT_EQ(loaded->Kf(2).Terrain().StreamDirection(), 300 & 0xFF);
  EXPECT_EQ(loaded->Kf(2).TradeCenter().TradeCenterType(), TradeCenterNone);
  EXPECT_EQ(loaded->Kf(2).Building().Direction(), 9);
  EXPECT_EQ(loaded->Kf(3).Terrain().TerrainType(), TUnknown::Code);
}

// Edge bits stay on the KF where the file puts them; the neighbouring KF sharing that edge gets no
// matching bit.
TEST_F(MapDataFileTest, EdgesAreStoredAsReadWithoutMirroring) {
  TTestMapFile file;
  TTestGf gf;
  gf.K(1).Terrain = 200;
  gf.K(1).River = 1 << 2;  // SE of KF 1 is NW of KF 6
  // Pass bit 1 of KF 1 likewise leaves KF 2's pass at zero.
  gf.K(1).Pass = 1 << 1;
  file.Stygien.push_back(gf);
  Read(MapFileBytes(file));
  const TGF* loaded = Stygien.Peek(0, 0);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Kf(1).River, 1 << 2);
  EXPECT_EQ(loaded->Kf(6).River, 0);
  EXPECT_EQ(loaded->Kf(2).Pass, 0);
}

// Each loaded GF's Coord matches what the map's coordinate factory makes from its cell index, in
// both worlds.
TEST_F(MapDataFileTest, GFsCarryTheCoordinateOfTheirCell) {
  TTestMapFile file = SampleFile(7);
  Read(MapFileBytes(file));
  const std::tuple<TGFMap*, int, int> cells[] = {
      {&Stygien, 50, 26}, {&Stygien, 100, 77}, {&Eldrien, 7, 76}, {&Eldrien, 60, 3}};
  for (const auto& [map, x, y] : cells) {
    SCOPED_TRACE(testing::Message() << int(map->plane()) << ": " << x << "," << y);
    ASSERT_NE(map->Peek(x, y), nullptr);
    EXPECT_EQ(map->Peek(x, y)->Coord, map->CoordFactory().CreateCoordFromIndex(x, y));
  }
  // A fixed editor text pins the conversion for one cell.
  EXPECT_EQ(Stygien.Peek(50, 26)->Coord.EditorText(), "1A0");
}

TEST_F(MapDataFileTest, KfTradeCentersMarkOrAppendEntries) {
  TTestMapFile file;
  TTestGf gf;
  gf.K(1).Terrain = 200;
  // Four file entries; the KF codes on 12 and 8 fall on entry KFs, the one on 30 does not.
  gf.TradeCenters = {{TradeCenterCity, 12, true}, {TradeCenterFortress, 5, true}, {TradeCenterMarket, 6, false},
                     {TradeCenterFortress, 8, true}};
  gf.K(12).TradeCenter = TradeCenterCity;
  gf.K(8).TradeCenter = TradeCenterCapital;  // another type: the entry keeps its own
  gf.K(30).TradeCenter = TradeCenterMarket;  // no entry: one is appended
  file.Stygien.push_back(gf);
  Read(MapFileBytes(file));
  const TGF* loaded = Stygien.Peek(0, 0);
  ASSERT_NE(loaded, nullptr);
  // An entry whose KF carries a code loses its potential flag and keeps its own type (8 stays
  // Fortress though the KF says Capital); entry 5, whose KF has no code, keeps its flag; the
  // unmatched code on 30 is appended last with the flag off.
  const std::vector<TGFTradeCenterInfo> expected{{TradeCenterCity, 12, false},
                                                 {TradeCenterFortress, 5, true},
                                                 {TradeCenterMarket, 6, false},
                                                 {TradeCenterFortress, 8, false},
                                                 {TradeCenterMarket, 30, false}};
  EXPECT_EQ(loaded->TradeCenters, expected);
}

TEST_F(MapDataFileTest, OlderVersionsTakeEntriesFromTheKfAndShareOneNiemand) {
  TTestMapFile file = SampleFile(6);
  // A Market on KF 3, below every other coded KF, shows that entries come out in KF order.
  file.Stygien[0].K(3).TradeCenter = TradeCenterMarket;
  Read(MapFileBytes(file));
  const TGF* first = Stygien.Peek(0, 0);
  const TGF* second = Stygien.Peek(50, 26);
  ASSERT_TRUE(first && second);
  // Version-6 entries come only from the KF codes, in KF number order, each with potential off;
  // the sample's entries at KF 30 and 40 do not appear.
  const std::vector<TGFTradeCenterInfo> expected{
      {TradeCenterMarket, 3, false}, {TradeCenterCity, 12, false}, {TradeCenterMarket, 20, false},
      {TradeCenterRuinedCity, 21, false}};
  EXPECT_EQ(first->TradeCenters, expected);
  // Only one Niemand enters the list although each GF has one.
  ASSERT_EQ(Owners.size(), 1u);
  ASSERT_EQ(first->Owners.size(), 1u);
  ASSERT_EQ(second->Owners.size(), 1u);
  EXPECT_EQ(second->Owners[0]->Name, "Niemand");
  // The list took the first GF's own "Niemand"; the others keep theirs.
  EXPECT_EQ(Owners[0], first->Owners[0]);
  EXPECT_NE(Owners[0], second->Owners[0]);
}

TEST_F(MapDataFileTest, Version7OwnersAreExactlyTheListedOnesAndShared) {
  // The list already holds Alt before reading; a version-7 load reuses that object instead of
  // adding a second Alt.
  Owners.push_back(std::make_shared<TGFOwner>(TGFOwner{"Alt"}));
  const std::shared_ptr<TGFOwner> old = Owners[0];
  TTestMapFile file;
  TTestGf a;
  a.K(1).Terrain = 200;
  // Kara twice, and Niemand as a listed name rather than a default.
  a.Owners = {"Kara", "Alt", "Kara", "Niemand"};
  TTestGf b = a;
  b.Y = 1;
  b.Owners = {"Niemand", "Kara"};
  TTestGf none = a;
  none.Y = 2;
  none.Owners = {};
  file.Stygien = {a, b, none};
  Read(MapFileBytes(file));
  const TGF* ga = Stygien.Peek(0, 0);
  const TGF* gb = Stygien.Peek(0, 1);
  const TGF* gnone = Stygien.Peek(0, 2);
  ASSERT_TRUE(ga && gb && gnone);
  // Existing names stay first, new ones are appended in first-appearance order, each once.
  EXPECT_EQ(OwnerNames(), (std::vector<std::string>{"Alt", "Kara", "Niemand"}));
  // Within a GF the repeated Kara is dropped and the file order kept.
  EXPECT_EQ(ToTestGf(*ga, 0, 0).Owners, (std::vector<std::string>{"Kara", "Alt", "Niemand"}));
  EXPECT_EQ(ToTestGf(*gb, 0, 1).Owners, (std::vector<std::string>{"Niemand", "Kara"}));
  // Equal names share one object across GFs and the list, checked by pointer equality.
  EXPECT_EQ(ga->Owners[0], Owners[1]);
  EXPECT_EQ(ga->Owners[1], old);
  EXPECT_EQ(ga->Owners[2], Owners[2]);
  EXPECT_EQ(gb->Owners[0], Owners[2]);
  EXPECT_EQ(gb->Owners[1], Owners[1]);
  // A record without owners keeps the GF's own "Niemand", shared with nobody.
  ASSERT_EQ(gnone->Owners.size(), 1u);
  EXPECT_EQ(gnone->Owners[0]->Name, "Niemand");
  EXPECT_NE(gnone->Owners[0], Owners[2]);
}

// Long owner lists go through their name index: each name once, in the file's order.
TEST_F(MapDataFileTest, ManyOwnersKeepTheirFileOrderAndAreEachListedOnce) {
  TTestMapFile file;
  file.Stygien = {TTestGf{}, TTestGf{}};
  std::vector<std::string> first;
  // Forty names cycling through Herr 0 to Herr 24; the GF keeps 25, in the order each first
  // appears.
  for (int i = 0; i < 40; ++i) file.Stygien[0].Owners.push_back("Herr " + std::to_string(i % 25));
  for (int i = 0; i < 25; ++i) first.push_back("Herr " + std::to_string(i));
  file.Stygien[1].Y = 1;
  file.Stygien[1].Owners = {"Herr 24", "Neu", "Herr 3", "Neu"};
  // Notes keep these terrain-less records from being dropped as empty.
  for (TTestGf& gf : file.Stygien) gf.Notes = {"nicht leer"};
  Read(MapFileBytes(file));
  EXPECT_EQ(ToTestGf(*Stygien.Peek(0, 0), 0, 0).Owners, first);
  EXPECT_EQ(ToTestGf(*Stygien.Peek(0, 1), 0, 1).Owners, (std::vector<std::string>{"Herr 24", "Neu", "Herr 3"}));
  first.push_back("Neu");
  EXPECT_EQ(OwnerNames(), first);
  // Herr 24 in the second GF is the same object as the list's entry at index 24.
  EXPECT_EQ(Stygien.Peek(0, 1)->Owners[0], Owners[24]);
}

TEST_F(MapDataFileTest, EmptyGFsAreDroppedButTheirOwnersKept) {
  TTestMapFile file;
  // This record has owners, a river, a building and a trade center code but no terrain and no
  // notes, and still loads as no GF.
  TTestGf empty;
  empty.X = 5;
  empty.Owners = {"Carl"};
  empty.K(4).River = 3;
  empty.K(4).Building = 20;
  empty.K(4).TradeCenter = 3;
  TTestGf full = empty;
  full.X = 6;
  full.Owners = {"Dora"};
  full.Notes = {"nur eine Notiz"};
  file.Stygien = {full, empty};
  TTestGf emptyOverFull = empty;
  emptyOverFull.X = 6;  // an empty record leaves the cell's GF alone
  file.Stygien.push_back(emptyOverFull);
  Read(MapFileBytes(file));
  // Cell (5, 0) got no GF.
  EXPECT_TRUE(Stygien.IsUnset(5, 0));
  ASSERT_FALSE(Stygien.IsUnset(6, 0));
  // The later empty record at x 6 left the earlier GF's notes in place.
  EXPECT_EQ(Stygien.Peek(6, 0)->Notes, std::vector<std::string>{"nur eine Notiz"});
  EXPECT_EQ(Stygien.StoredCount(), 1);
  // Owners of dropped records still enter the list, once each, after Dora from the record read
  // first.
  EXPECT_EQ(OwnerNames(), (std::vector<std::string>{"Dora", "Carl"}));
}

TEST_F(MapDataFileTest, AnEmptyGFTheGridHoldsIsWrittenButNotLoadedAgain) {
  // getElement alone puts an empty GF into the grid.
  Stygien.getElement(9, 9);
  const TBytes bytes = Written();
  EXPECT_EQ(bytes.size(), 12u + 1634u + 48u * 2u + 2u * 4u + 9u);  // x, y, entries, owner "Niemand"
  TGFOwnerList owners;
  TGFMap stygien(1), eldrien(2);
  TKUVMapDataFile file(stygien, eldrien);
  file.GFOwnerList = &owners;
  file.ReadFromBytes(bytes, "x");
  // Reading drops the record as empty, yet its owner still reaches the list.
  EXPECT_EQ(stygien.StoredCount(), 0);
  EXPECT_EQ(owners.size(), 1u);
}

TEST_F(MapDataFileTest, ALaterRecordReplacesTheCell) {
  TTestMapFile file;
  TTestGf first;
  first.X = 256 + 4;  // cells are addressed by the low 8 bits
  first.K(1).Terrain = 200;
  TTestGf second = first;
  second.X = 4;
  // Terrain 500 loads as Mountain.
  second.K(1).Terrain = 500;
  file.Stygien = {first, second};
  Read(MapFileBytes(file));
  ASSERT_NE(Stygien.Peek(4, 0), nullptr);
  // The second record, read later, replaced the first one's GF in cell 4.
  EXPECT_EQ(Stygien.Peek(4, 0)->Kf(1).Terrain().TerrainType(), TMountain::Code);
  EXPECT_EQ(Stygien.StoredCount(), 1);
}

TEST_F(MapDataFileTest, LongNoteLinesComeBackUnchanged) {
  // 70000 characters exceed any 16-bit length, 255 and 256 sit on either side of a one-byte
  // length, the empty line has length zero, and the ö adds multi-byte text.
  std::string line(70000, 'a');
  line += "ö";
  TGF& gf = Eldrien.getElement(1, 2);
  gf.Notes = {line, "", std::string(255, 'b'), std::string(256, 'c')};
  // Written from the fixture's maps and read into fresh ones, so the comparison uses no shared
  // state.
  const TBytes bytes = Written();
  TGFOwnerList owners;
  TGFMap stygien(1), eldrien(2);
  TKUVMapDataFile file(stygien, eldrien);
  file.GFOwnerList = &owners;
  file.ReadFromBytes(bytes, "x");
  ASSERT_NE(eldrien.Peek(1, 2), nullptr);
  EXPECT_EQ(eldrien.Peek(1, 2)->Notes, gf.Notes);
}

// Random, fully consistent content: what the program itself could have written.
void FillRandomly(TGFMap& map, std::mt19937& random, int cells) {
  // Columns 0 to 100 and rows 0 to 77 match the grid the coordinate error cases bound; edges 0 to
  // 63 and road 0 to 4095 fit the widths the writer keeps.
  std::uniform_int_distribution<int> x(0, 100), y(0, 77), pick(0, 99), bits(0, 63), road(0, 4095);
  const std::string names[] = {"Kara", "Bors", "Dana", "Niemand"};
  for (int i = 0; i < cells; ++i) {
    // Cells may repeat; a repeated cell's GF is filled again and can gain more notes, owners or
    // entries.
    TGF& gf = map.getElement(x(random), y(random));
    for (int n = 1; n <= KFCount; ++n) {
      TKf& kf = gf.Kf(n);
      // Terrain and building come from the catalogues, so each code written is a known one.
      TTerrain terrain(TerrainKinds[static_cast<size_t>(pick(random) % TerrainKinds.size())].TerrainType);
      terrain.SetStreamDirection(static_cast<EStreamDirection>(pick(random) % 7));
      kf.SetTerrain(terrain);
      // About one KF in ten gets a trade center code from 1 to 5.
      if (pick(random) < 10) kf.SetTradeCenter(TTradeCenter(static_cast<uint8_t>(1 + pick(random) % 5)));
      TBuilding building(BuildingKinds[static_cast<size_t>(pick(random) % BuildingKinds.size())].BuildingType);
      building.SetDirection(static_cast<EStreamBridgeDirection>(pick(random) % 6));
      kf.SetBuilding(building);
      // About one in twenty gets special code 40 to 47.
      if (pick(random) < 5) kf.SetSpecialBuilding(TBuilding(static_cast<uint8_t>(40 + pick(random) % 8)));
      for (const TEdgeFeatureInfo& info : EdgeFeatures)
        kf.SetEdge(info.Feature, static_cast<uint16_t>(info.Feature == EdgeRoad ? road(random) : bits(random)));
    }
    if (pick(random) < 30) gf.Notes.push_back("Notiz " + std::to_string(i));
    // AddUnique keeps an owner name once per GF.
    if (pick(random) < 50) gf.Owners.AddUnique(std::make_shared<TGFOwner>(TGFOwner{names[pick(random) % 4]}));
    // The entry goes in only when KF 48 has no trade center code: with one, reading clears the
    // entry's potential flag and the second write would differ.
    if (pick(random) < 20 && gf.Kf(48).TradeCenter().TradeCenterType() == TradeCenterNone)
      gf.TradeCenters.push_back({TradeCenterFortress, 48, true});
  }
}

TEST_F(MapDataFileTest, WriteReadWriteGivesTheSameBytes) {
  // A fixed seed gives the same content on each run.
  std::mt19937 random(7);
  FillRandomly(Stygien, random, 300);
  FillRandomly(Eldrien, random, 300);
  const TBytes first = Written();
  // File.Write writes the fixture's maps to disk; its bytes must match the in-memory writer's.
  File.Write(Path);
  EXPECT_EQ(kuvtest::LoadBytes(Path), first);

  TGFOwnerList owners;
  TGFMap stygien(1), eldrien(2);
  TKUVMapDataFile file(stygien, eldrien);
  file.GFOwnerList = &owners;
  file.Read(Path);
  // Same GF count in both worlds' first map; the byte comparison below checks the content.
  EXPECT_EQ(ToTestGfs(stygien).size(), ToTestGfs(Stygien).size());
  TMemorySink again;
  file.WriteTo(again);
  EXPECT_EQ(again.Bytes, first);
}

// One error case: the bytes to read, the exact exception type and the message.
struct TErrorCase {
  const char* Name;
  std::function<TBytes()> Bytes;
  // Compared with typeid, so a derived exception type does not match.
  const std::type_info* Type;
  std::string Message;  // "%s" stands for the file name
};

// Replaces only the first %s, the one place the messages name the file.
std::string WithName(std::string message, const std::string& name) {
  if (const size_t at = message.find("%s"); at != std::string::npos) message.replace(at, 2, name);
  return message;
}

// Magic string and version, nothing after.
TBytes Header(std::string_view magic, int32_t version) {
  TByteWriter w;
  w.Str(magic).Int(version);
  return w.Bytes;
}

// A file whose one Stygien GF sits at (x, y).
TBytes GfAt(int32_t x, int32_t y, bool empty = false) {
  // With empty set the record gets no terrain and loads as no GF.
  TTestMapFile file;
  TTestGf gf;
  gf.X = x;
  gf.Y = y;
  if (!empty) gf.K(1).Terrain = 200;
  file.Stygien.push_back(gf);
  return MapFileBytes(file);
}

class MapDataFileErrorTest : public MapDataFileTest, public testing::WithParamInterface<TErrorCase> {};

TEST_P(MapDataFileErrorTest, FailsWithItsMessage) {
  const TErrorCase& c = GetParam();
  try {
    // Reads through the fixture's file path, so %s in the message becomes Path.
    Read(c.Bytes());
    FAIL() << "no error";
  } catch (const EKUVException& e) {
    // typeid of the caught reference gives the dynamic type, which must equal the case's exactly.
    EXPECT_TRUE(typeid(e) == *c.Type) << typeid(e).name();
    EXPECT_EQ(e.what(), WithName(c.Message, Path));
  }
}

// Messages for a value of the wrong kind and for running out of data.
const char* const Invalid = "Invalid value for property";
const char* const Short = "Stream read error";
// These two messages name the file read.
const char* const NotAMapFile = "Die Datei %s ist kein KuvManager-Datenfile";
const char* const UnknownVersion = "Die Datei %s hat eine unbekannte Versionsnummer";

INSTANTIATE_TEST_SUITE_P(
    Cases, MapDataFileErrorTest,
    testing::Values(
        TErrorCase{"EmptyFile", [] { return TBytes{}; }, &typeid(EReadError), Short},
        TErrorCase{"FirstValueAnInteger", [] { return TByteWriter().Int(4).Bytes; }, &typeid(EReadError), Invalid},
        TErrorCase{"OtherMagic", [] { return Header("KUVE", 7); }, &typeid(EKUVException), NotAMapFile},
        TErrorCase{"MagicInLowerCase", [] { return Header("kuvm", 7); }, &typeid(EKUVException), NotAMapFile},
        TErrorCase{"MagicOnly", [] { return TByteWriter().Str("KUVM").Bytes; }, &typeid(EReadError), Short},
        TErrorCase{"VersionAString", [] { return TByteWriter().Str("KUVM").Str("7").Bytes; }, &typeid(EReadError),
                   Invalid},
        TErrorCase{"Version0", [] { return Header("KUVM", 0); }, &typeid(EKUVException), UnknownVersion},
        TErrorCase{"Version8", [] { return Header("KUVM", 8); }, &typeid(EKUVException), UnknownVersion},
        TErrorCase{"VersionMinus1", [] { return Header("KUVM", -1); }, &typeid(EKUVException), UnknownVersion},
        TErrorCase{"Version263", [] { return Header("KUVM", 256 + 7); }, &typeid(EKUVException), UnknownVersion},
        TErrorCase{"NoMaps", [] { return Header("KUVM", 7); }, &typeid(EReadError), Short},
        TErrorCase{"CountABoolean", [] { return TByteWriter().Raw(Header("KUVM", 7)).Bool(true).Bytes; },
                   &typeid(EReadError), Invalid},
        // Counts are read as they come: a value of the wrong type after fewer items
        // than counted is that value's error, not the end of the data.
        TErrorCase{"NoteCountBeyondTheDataThenABoolean",
                   [] {
                     // Header, one GF at (3, 4) with no entries and no owners, then a count of
                     // 1000 notes of which two follow before a boolean.
                     return TByteWriter()
                         .Raw(Header("KUVM", 7))
                         .Int(1)
                         .Int(3)
                         .Int(4)
                         .Int(0)
                         .Int(0)
                         .Int(1000)
                         .Str("a")
                         .Str("b")
                         .Bool(true)
                         .Bytes;
                   },
                   &typeid(EReadError), Invalid},
        TErrorCase{"GFCountBeyondTheDataThenAString",
                   [] {
                     TTestMapFile file;
                     file.Stygien.push_back(TTestGf{});
                     file.Stygien.back().K(1).Terrain = 200;
                     // The written Stygien count says 1000 though only one record follows.
                     file.StygienCount = 1000;
                     // The second record's x is the Eldrien count, its y the string.
                     return TByteWriter().Raw(MapFileBytes(file)).Str("x").Bytes;
                   },
                   &typeid(EReadError), Invalid},
        TErrorCase{"NegativeGFCount", [] { return TByteWriter().Raw(Header("KUVM", 7)).Int(-1).Bytes; },
                   &typeid(EReadError), Short},
        TErrorCase{"ColumnOutsideTheGrid", [] { return GfAt(101, 0); }, &typeid(EIllegalCoordException),
                   "Illegal Coordinate in TGFMap.getElement: x is 101"},
        TErrorCase{"RowOutsideTheGrid", [] { return GfAt(0, 78); }, &typeid(EIllegalCoordException),
                   "Illegal Coordinate in TGFMap.getElement: y is 78"},
        TErrorCase{"BothOutsideReportX", [] { return GfAt(200, 80); }, &typeid(EIllegalCoordException),
                   "Illegal Coordinate in TGFMap.getElement: x is 200"},
        TErrorCase{"ColumnLow8BitsOutside", [] { return GfAt(256 + 101, 0); }, &typeid(EIllegalCoordException),
                   "Illegal Coordinate in TGFMap.getElement: x is 101"}),
    [](const testing::TestParamInfo<TErrorCase>& info) { return std::string(info.param.Name); });

// Emptiness is decided before the coordinate check: an empty record at column 150 raises nothing.
TEST_F(MapDataFileTest, EmptyGFOutsideTheGridIsJustDropped) {
  EXPECT_NO_THROW(Read(GfAt(150, 0, true)));
  EXPECT_EQ(Stygien.StoredCount(), 0);
}

TEST_F(MapDataFileTest, MissingFileIsAnOpenErrorAndAFolderNoFile) {
  // A name in the temp folder that was never created.
  const std::string name = Dir / "nicht-da.map";
  try {
    File.Read(name);
    FAIL() << "no error";
  } catch (const EFileOpenError& e) {
    // The message carries the name in double quotes.
    EXPECT_NE(std::string(e.what()).find("\"" + name + "\""), std::string::npos) << e.what();
  }
  // A folder opens, but is no file to read; start-up must not take it for a missing one.
  EXPECT_THROW(File.Read(Dir.Path.string()), ENotRegularFileError);
}

// Where each GF record of a file begins and ends, per world, in record order.
struct TRecordSpan {
  // Offset of the record's first byte.
  size_t Begin;
  // One past its last byte.
  size_t End;
};
struct TRecordSpans {
  std::vector<TRecordSpan> Stygien;
  std::vector<TRecordSpan> Eldrien;
};

// Encodes the header and counts with the same writer as MapFileBytes and records each GF record's
// byte range; the test checks that the last span ends where MapFileBytes' output ends.
TRecordSpans RecordSpans(const TTestMapFile& file) {
  TByteWriter w;
  w.Str(file.Magic).Int(file.Version);
  TRecordSpans spans;
  const auto map = [&](const std::vector<TTestGf>& gfs, std::vector<TRecordSpan>& out) {
    // The count comes before the records, so the first span starts after it.
    w.Int(static_cast<int32_t>(gfs.size()));
    for (const TTestGf& gf : gfs) {
      const size_t begin = w.Bytes.size();
      kuvtest::WriteTestGf(w, gf, file.Version);
      out.push_back({begin, w.Bytes.size()});
    }
  };
  map(file.Stygien, spans.Stygien);
  map(file.Eldrien, spans.Eldrien);
  return spans;
}

// A file cut inside a record keeps every record before it, in both worlds, whatever
// the counts say: a file cut short near its end still shows almost the whole map.
TEST_F(MapDataFileTest, CutFilesKeepEveryWholeRecordBeforeTheCut) {
  for (int version = 1; version <= 7; ++version) {
    const TTestMapFile sample = SampleFile(version);
    const TBytes bytes = MapFileBytes(sample);
    const TRecordSpans spans = RecordSpans(sample);
    // Confirms the spans lay out bytes exactly as MapFileBytes does.
    ASSERT_EQ(spans.Eldrien.back().End, bytes.size());
    const auto prefix = [](const std::vector<TTestGf>& gfs, size_t n) {
      return std::vector<TTestGf>(gfs.begin(), gfs.begin() + static_cast<std::ptrdiff_t>(n));
    };
    // Cuts at the first byte of each record, in its middle and before its last byte.
    struct TCut {
      size_t At;
      size_t StygienRecords;
      size_t EldrienRecords;
    };
    std::vector<TCut> cuts;
    for (size_t k = 0; k < spans.Stygien.size(); ++k) {
      const TRecordSpan r = spans.Stygien[k];
      // A cut anywhere inside Stygien record k leaves records 0 to k−1 loaded and Eldrien empty.
      for (const size_t at : {r.Begin, (r.Begin + r.End) / 2, r.End - 1}) cuts.push_back({at, k, 0});
    }
    for (size_t k = 0; k < spans.Eldrien.size(); ++k) {
      const TRecordSpan r = spans.Eldrien[k];
      // A cut inside Eldrien record k leaves every Stygien record and the Eldrien records before
      // k.
      for (const size_t at : {r.Begin, (r.Begin + r.End) / 2, r.End - 1}) cuts.push_back({at, spans.Stygien.size(), k});
    }
    for (const TCut& cut : cuts) {
      SCOPED_TRACE(testing::Message() << "version " << version << ", cut at " << cut.At);
      TGFOwnerList owners;
      TGFMap s(1), e(2);
      TKUVMapDataFile file(s, e);
      file.GFOwnerList = &owners;
      // Each such cut ends in a read error, yet the maps keep what was read before it.
      EXPECT_THROW(file.ReadFromBytes(std::span(bytes).first(cut.At), "x"), EReadError);
      EXPECT_EQ(ToTestGfs(s), LoadedMapAs7(prefix(sample.Stygien, cut.StygienRecords), version));
      EXPECT_EQ(ToTestGfs(e), LoadedMapAs7(prefix(sample.Eldrien, cut.EldrienRecords), version));
      // Stops at the first failing cut rather than repeating it for every later one.
      if (HasFailure()) return;
    }
  }
}

TEST_F(MapDataFileTest, CutFilesFailCleanlyAndKeepWhatWasRead) {
  for (int version = 1; version <= 7; ++version) {
    const TTestMapFile sample = SampleFile(version);
    const TBytes bytes = MapFileBytes(sample);
    const std::vector<TTestGf> stygien = LoadedMapAs7(sample.Stygien, version);
    const std::vector<TTestGf> eldrien = LoadedMapAs7(sample.Eldrien, version);
    // Every cut point of the header and the first values, then a sample that meets
    // every position within the values; fewer for the older versions.
    const size_t step = version == 7 ? 7 : 23;
    for (size_t cut = 0; cut < bytes.size(); cut += cut < 300 ? 1 : step) {
      SCOPED_TRACE(testing::Message() << "version " << version << ", cut at " << cut);
      TGFOwnerList owners;
      TGFMap s(1), e(2);
      TKUVMapDataFile file(s, e);
      file.GFOwnerList = &owners;
      try {
        file.ReadFromBytes(std::span(bytes).first(cut), "x");
        ADD_FAILURE() << "no error";
      } catch (const EReadError& error) {
        // Wherever the cut falls, the error is running out of data, not an invalid value.
        EXPECT_STREQ(error.what(), Short);
      }
      // The maps hold a prefix of the records, in record order.
      const std::vector<TTestGf> readS = ToTestGfs(s);
      const std::vector<TTestGf> readE = ToTestGfs(e);
      ASSERT_LE(readS.size(), stygien.size());
      // The loaded records must be a prefix of the expected ones, in order.
      EXPECT_TRUE(std::equal(readS.begin(), readS.end(), stygien.begin()));
      ASSERT_LE(readE.size(), eldrien.size());
      EXPECT_TRUE(std::equal(readE.begin(), readE.end(), eldrien.begin()));
      // Once an Eldrien record is loaded, every Stygien record must be there.
      if (!readE.empty()) {
        EXPECT_EQ(readS.size(), stygien.size());
      }
      if (HasFailure()) return;
    }
  }
}

}  // namespace
