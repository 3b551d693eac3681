#pragma once
// The scene paths the game's components look objects up by, written once for the components
// and for the builders in scenes/, which name each object after the last part of its path
// (LeafName). A test walks every scene and finds each path listed for it below.
#include <string>
#include <string_view>

namespace lexi {

// The last part of a path: the name its object is created under.
inline std::string LeafName(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

// ---- "MainGame"
inline constexpr const char* kPlayControllerPath = "PlayScript";
inline constexpr const char* kBoardPath = "Scripts";
inline constexpr const char* kBoardRootPath = "MjMastObj";
inline constexpr const char* kCamTargetPath = "CamTarget";
inline constexpr const char* kBackdropPath = "Background/mainmenu";
inline constexpr const char* kHudPanel = "UiGroup/Canvas/MenuPanel";
inline constexpr const char* kHudLevelText = "UiGroup/Canvas/MenuPanel/LevelText";
inline constexpr const char* kHudTilesText = "UiGroup/Canvas/MenuPanel/TilesText";
inline constexpr const char* kHudTimeText = "UiGroup/Canvas/MenuPanel/TimeText";
inline constexpr const char* kHudBestText = "UiGroup/Canvas/MenuPanel/BestText";
inline constexpr const char* kHintButton = "UiGroup/Canvas/MenuPanel/PbHint";
inline constexpr const char* kHintCountText = "UiGroup/Canvas/MenuPanel/PbHint/Text";
inline constexpr const char* kWordLine = "UiGroup/Canvas/TextMessages/TextWord";
inline constexpr const char* kExampleLine = "UiGroup/Canvas/TextMessages/TextExample";
inline constexpr const char* kExamPanel = "UiGroup/Canvas/ExamPanel";
inline constexpr const char* kExamSubmit = "UiGroup/Canvas/ExamPanel/PbSubmit";
// Question i of the test is the row kExamPanel + "/" + kExamRowPrefix + i, holding these parts.
inline constexpr const char* kExamRowPrefix = "Exams";
inline constexpr const char* kExamRowQuestion = "ExamText";
inline constexpr const char* kExamRowSecondLine = "ChinText";
inline constexpr const char* kExamRowField = "InputField";
inline constexpr const char* kExamRowMark = "AnswerImage";
inline constexpr const char* kExamRowRightWord = "RightWord";
inline constexpr const char* kFinalPanel = "UiGroup/Canvas/FinalPanel";
inline constexpr const char* kFinalNext = "UiGroup/Canvas/FinalPanel/PbNext";
inline constexpr const char* kFinalAgain = "UiGroup/Canvas/FinalPanel/PbAgain";
inline constexpr const char* kFinalExit = "UiGroup/Canvas/FinalPanel/PbExit";
inline constexpr const char* kOverPanel = "UiGroup/Canvas/OverPanel";
inline constexpr const char* kOverAgain = "UiGroup/Canvas/OverPanel/PbAgain";
inline constexpr const char* kOverExit = "UiGroup/Canvas/OverPanel/PbExit";
inline constexpr const char* kPausePanel = "UiGroup/Canvas/PausePanel";
inline constexpr const char* kReviewDonePanel = "UiGroup/Canvas/ReviewDonePanel";

// ---- "Level"
inline constexpr const char* kLevelListContent = "MenuPanel/Canvas/ScrollList/ListViewPort/ListContent";
inline constexpr const char* kLevelScrollbar = "MenuPanel/Canvas/ScrollList/Scrollbar";
inline constexpr const char* kLevelDiffText = "MenuPanel/Canvas/Menus/DiffText";
inline constexpr const char* kLevelFunText = "MenuPanel/Canvas/Menus/FunText";

// ---- "Menu": two language roots, the one not used deactivated, holding the same paths.
inline constexpr const char* kMenuRootZh = "MenuGroup/Canvas/MenuZh";
inline constexpr const char* kMenuRootEn = "MenuGroup/Canvas/MenuEn";
inline constexpr const char* kMenuMainPage = "MainMenu";
inline constexpr const char* kMenuSelectionPage = "SelMenu";
inline constexpr const char* kMenuHelpDialog = "HelpDialog";
inline constexpr const char* kMenuStyleGroup = "SelMenu/StyleMenu";
inline constexpr const char* kMenuDiffGroup = "SelMenu/DiffMenu";
inline constexpr const char* kMenuFunGroup = "SelMenu/FunMenu";
// In each group: the highlight, and the value buttons indexed by the value they stand for.
inline constexpr const char* kMenuGroupHighlight = "PbSelLight";
inline constexpr const char* kStyleButtonNames[] = {"pb_style_mahjong", "pb_style_fruit", "pb_style_gm",
                                                    "pb_style_plant"};
inline constexpr const char* kDiffButtonNames[] = {"PbEasy", "PbMedium", "PbExam", "PbLife"};
inline constexpr const char* kFunButtonNames[] = {"PbLeson", "PbRandom"};

// ---- "Progress"
inline constexpr const char* kProgressListText = "ProgressPanel/Canvas/Menus/ListText";
// The list tabs: the selection page's difficulty buttons (kDiffButtonNames) and their highlight.
inline constexpr const char* kProgressTabs = "ProgressPanel/Canvas/Lists";
inline constexpr const char* kProgressTabHighlight = "ProgressPanel/Canvas/Lists/PbSelLight";
inline constexpr const char* kProgressSummary = "ProgressPanel/Canvas/Summary";
inline constexpr const char* kProgressChart = "ProgressPanel/Canvas/Chart";
inline constexpr const char* kProgressBest = "ProgressPanel/Canvas/Best";
// Figure i of the summary is kProgressSummary + "/" + kProgressStatPrefix + i, holding its
// value (the words in review also a note).
inline constexpr const char* kProgressStatPrefix = "Stat";
inline constexpr const char* kProgressStatValue = "Value";
inline constexpr const char* kProgressStatNote = "Note";
inline constexpr const char* kProgressStreak = "ProgressPanel/Canvas/Chart/Streak";
inline constexpr const char* kProgressPeak = "ProgressPanel/Canvas/Chart/Peak";
// Day d's bar is the child kProgressBarPrefix + d of kProgressBars.
inline constexpr const char* kProgressBars = "ProgressPanel/Canvas/Chart/Bars";
inline constexpr const char* kProgressBarPrefix = "Bar";
// Best time i is the row kProgressBestRows + "/" + kProgressBestRowPrefix + i, holding these parts.
inline constexpr const char* kProgressBestRows = "ProgressPanel/Canvas/Best/Rows";
inline constexpr const char* kProgressBestRowPrefix = "Row";
inline constexpr const char* kProgressBestRowName = "Name";
inline constexpr const char* kProgressBestRowTime = "Time";
inline constexpr const char* kProgressBestEmpty = "ProgressPanel/Canvas/Best/Empty";

// ---- "MenuSub"
inline constexpr const char* kSubTitleZh = "Canvas/title_zh";
inline constexpr const char* kSubTitleEn = "Canvas/title_en";
inline constexpr const char* kSubGroup = "Canvas/MenuSubGroupM";

// ---- "LegacyHud" (its paths keep the leading "/" of the game's own lookups)
inline constexpr const char* kLegacyTitleImage = "/Canvas/TitleImage";
inline constexpr const char* kLegacyProgressBarBack = "/Canvas/ProgressBarBack";
inline constexpr const char* kLegacyProgressBar = "/Canvas/ProgressBar";
inline constexpr const char* kLegacyTextLevel = "/Canvas/TextLevel";
inline constexpr const char* kLegacyTextTiles = "/Canvas/TextTiles";
inline constexpr const char* kLegacyTextTime = "/Canvas/TextTime";
inline constexpr const char* kLegacyTextBest = "/Canvas/TextBest";

// Every path above by its scene, for the test that finds them (the menu's under both roots).
inline constexpr const char* kMainGameLookups[] = {
    kPlayControllerPath, kBoardPath,    kBoardRootPath, kCamTargetPath, kBackdropPath,   kHudPanel,   kHudLevelText,
    kHudTilesText,       kHudTimeText,  kHudBestText,   kHintButton,    kHintCountText,  kWordLine,   kExampleLine,
    kExamPanel,          kExamSubmit,   kFinalPanel,    kFinalNext,     kFinalAgain,     kFinalExit,  kOverPanel,
    kOverAgain,          kOverExit,     kPausePanel,    kReviewDonePanel,
};
inline constexpr const char* kLevelLookups[] = {kLevelListContent, kLevelScrollbar, kLevelDiffText, kLevelFunText};
inline constexpr const char* kMenuLookups[] = {kMenuMainPage, kMenuSelectionPage, kMenuHelpDialog, kMenuStyleGroup, kMenuDiffGroup, kMenuFunGroup};
inline constexpr const char* kProgressLookups[] = {
    kProgressListText, kProgressTabs, kProgressTabHighlight, kProgressSummary, kProgressChart, kProgressBest,
    kProgressStreak,   kProgressPeak, kProgressBars,         kProgressBestRows, kProgressBestEmpty,
};
inline constexpr const char* kMenuSubLookups[] = {kSubTitleZh, kSubTitleEn, kSubGroup};
inline constexpr const char* kLegacyHudLookups[] = {kLegacyTitleImage, kLegacyProgressBarBack, kLegacyProgressBar,
                                                    kLegacyTextLevel,  kLegacyTextTiles,       kLegacyTextTime,
                                                    kLegacyTextBest};

}  // namespace lexi
