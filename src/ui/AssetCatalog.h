/*
 * Groups string constants by asset bundle, with one class per bundle: BundleName is the bundle's
 * own name and the other constants name assets inside it. All of them are static constexpr, so no
 * object is needed to read them.
 */
#pragma once

// The names of the game's asset bundles and of the assets in them. The code uses the same
// names as literals; AssetCatalogTest checks every one against the built content.
namespace AssetCatalog {

class Bg {
public:
    static constexpr const char* BundleName = "bg";
    static constexpr const char* BUTTON_BG = "button_bg";
    static constexpr const char* EXP_BG = "exp_bg";
    static constexpr const char* EXP_VALUE = "exp_value";
    static constexpr const char* HP_VALUE = "hp_value";
    static constexpr const char* UI_BG = "ui_bg";
};

// A hyphen cannot stand in a C++ identifier, so it is dropped from the class and constant names
// while the values keep it: "fusion-pixel" is FUSIONPIXEL.
class Fusionpixel_ttf {
public:
    static constexpr const char* BundleName = "fusion-pixel_ttf";
    static constexpr const char* FUSIONPIXEL = "fusion-pixel";
};

class Icon_spriteatlasv2 {
public:
    static constexpr const char* BundleName = "icon_spriteatlasv2";
    static constexpr const char* ICON = "Icon";
};

// The panels pass some of these values to PlaySfx as plain literals, such as "ButtonClick" and
// "AbilityLevelUp". The compiler does not tie the two together, so a renamed sound has to be
// changed in both places.
class Sfx {
public:
    static constexpr const char* BundleName = "sfx";
    static constexpr const char* ABILITYLEVELUP = "AbilityLevelUp";
    static constexpr const char* ACHIEVEMENT = "Achievement";
    static constexpr const char* BALL = "Ball";
    static constexpr const char* BOMB = "Bomb";
    static constexpr const char* BUTTONCLICK = "ButtonClick";
    static constexpr const char* COIN = "Coin";
    static constexpr const char* DIE = "Die";
    static constexpr const char* ENEMYDIE = "EnemyDie";
    static constexpr const char* EXP = "Exp";
    static constexpr const char* GAMEPASS = "GamePass";
    static constexpr const char* GETALLEXP = "GetAllExp";
    static constexpr const char* HIT = "Hit";
    static constexpr const char* HP = "HP";
    static constexpr const char* HURT = "Hurt";
    static constexpr const char* KNIFE = "Knife";
    static constexpr const char* LEVELUP = "LevelUp";
    static constexpr const char* TREASURECHEST = "TreasureChest";
    static constexpr const char* WALK = "Walk";
};

// The four panel bundles follow one pattern: the asset's name in lower case with "_prefab" added,
// so "UIGameOverPanel" lies in "uigameoverpanel_prefab".
class Uigameoverpanel_prefab {
public:
    static constexpr const char* BundleName = "uigameoverpanel_prefab";
    static constexpr const char* UIGAMEOVERPANEL = "UIGameOverPanel";
};

class Uigamepanel_prefab {
public:
    static constexpr const char* BundleName = "uigamepanel_prefab";
    static constexpr const char* UIGAMEPANEL = "UIGamePanel";
};

class Uigamepasspanel_prefab {
public:
    static constexpr const char* BundleName = "uigamepasspanel_prefab";
    static constexpr const char* UIGAMEPASSPANEL = "UIGamePassPanel";
};

class Uigamestartpanel_prefab {
public:
    static constexpr const char* BundleName = "uigamestartpanel_prefab";
    static constexpr const char* UIGAMESTARTPANEL = "UIGameStartPanel";
};

}  // namespace AssetCatalog
