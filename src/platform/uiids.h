// The ids of the user-interface library (libuiassets.so) and of the
// commands that the layer's frames know themselves.
//
// Every program of the suite loads its menus, tool bars, accelerator tables
// and command strings from the user-interface library by these ids, and
// routes a command by its id to the active window, then the frame, then the
// application. Each id is named here once; the library's tables, the message
// maps, update handlers and tests use the name, never the number. The header
// sits in the platform layer because all of them include it: the resource
// library (which sees only the kernel and this layer), the kernel's string
// ids (kernel/uistrings.h), the MFC-like layer `ui` (which sees only this
// layer), the editor kit, the framework and the programs.
//
// A command's string in the library's string table has the command's id: its
// status-bar prompt, then after a line break its tool tip. A tool bar's
// bitmap and its name string have the tool bar's id, which is also the
// command of its item in the View menu. A pair of ids named ..._FIRST and
// ..._LAST bounds a range of commands that the code numbers itself (the
// recent files, the custom help files, the window list, ...).
//
// The list is sorted by id within each group, one id a line, so that
// additions merge easily (clang-format is off for the list).
// tests/build/commandids_test.cpp keeps the rest of the tree free of the
// numbers of the commands named here.
#pragma once

#include <cstdint>

// clang-format off

// Accelerator tables: the programs load the table of the active window.
inline constexpr std::uint32_t IDA_FOUNDRY = 20;
inline constexpr std::uint32_t IDA_FOUNDRY_PROJECT = 21;
inline constexpr std::uint32_t IDA_COMPOSER = 30;
inline constexpr std::uint32_t IDA_COMPOSER_TREE = 31;
inline constexpr std::uint32_t IDA_COMPOSER_TEXT = 32;
inline constexpr std::uint32_t IDA_COMPOSER_OTHER = 33;
inline constexpr std::uint32_t IDA_INTAKE = 40;
inline constexpr std::uint32_t IDA_INTAKE_FILES = 41;
inline constexpr std::uint32_t IDA_INTAKE_CLASSES = 42;
inline constexpr std::uint32_t IDA_INTAKE_LOG = 43;

// Menus.
inline constexpr std::uint32_t IDM_FOUNDRY = 100;
inline constexpr std::uint32_t IDM_FOUNDRY_PROJECT = 101;
inline constexpr std::uint32_t IDM_FOUNDRY_POPUP = 102;
inline constexpr std::uint32_t IDM_COMPOSER = 105;
inline constexpr std::uint32_t IDM_COMPOSER_TREE = 106;
inline constexpr std::uint32_t IDM_COMPOSER_TEXT = 107;
inline constexpr std::uint32_t IDM_DROP_POPUP = 110;
inline constexpr std::uint32_t IDM_INTAKE = 120;
inline constexpr std::uint32_t IDM_INTAKE_FILES = 121;
inline constexpr std::uint32_t IDM_INTAKE_CLASSES = 123;
inline constexpr std::uint32_t IDM_INTAKE_LOG = 124;
inline constexpr std::uint32_t IDM_INTAKE_FILES_POPUP = 125;
inline constexpr std::uint32_t IDM_INTAKE_CLASSES_POPUP = 126;
inline constexpr std::uint32_t IDM_INTAKE_LOG_POPUP = 127;

// Tool bars, their button strips and their names; the frame's tool-bar
// commands cover IDT_FIRST to IDT_LAST.
inline constexpr std::uint32_t IDT_FIRST = 200;
inline constexpr std::uint32_t IDT_COMPOSER_STANDARD = 200;
inline constexpr std::uint32_t IDT_COMPOSER_EDIT = 201;
inline constexpr std::uint32_t IDT_COMPOSER_CLASSTREE = 202;
inline constexpr std::uint32_t IDT_COMPOSER_TOOLS = 203;
inline constexpr std::uint32_t IDT_COMPOSER_TEXTFORMAT = 204;
inline constexpr std::uint32_t IDT_COMPOSER_TEXTTOOLS = 205;
inline constexpr std::uint32_t IDT_FOUNDRY_STANDARD = 206;
inline constexpr std::uint32_t IDT_FOUNDRY_PROJECT = 207;
inline constexpr std::uint32_t IDT_FOUNDRY_TOOLS = 208;
inline constexpr std::uint32_t IDT_INTAKE_STANDARD = 209;
inline constexpr std::uint32_t IDT_INTAKE_PROJECT = 210;
inline constexpr std::uint32_t IDT_INTAKE_TOOLS = 211;
inline constexpr std::uint32_t IDT_INTAKE_SELECTION = 212;
inline constexpr std::uint32_t IDT_LISTVIEW = 220;
inline constexpr std::uint32_t IDT_LAST = 220;

// The tool-bar and status-bar entry that is no command: a tool bar's gap, the
// status bar's message pane.
inline constexpr std::uint32_t ID_SEPARATOR = 0;

// Commands of every program: the File, View, Window and Help menus.
inline constexpr std::uint32_t ID_APP_EXIT = 8192;
inline constexpr std::uint32_t ID_FILE_WORKING_DIRECTORY = 8194;
inline constexpr std::uint32_t ID_FILE_PREFERENCES = 8195;
// Run (or switch to) a program of the suite.
inline constexpr std::uint32_t ID_RUN_AFG = 8202;
inline constexpr std::uint32_t ID_RUN_COMPOSER = 8203;
inline constexpr std::uint32_t ID_RUN_FOUNDRY = 8204;
inline constexpr std::uint32_t ID_RUN_CONFIG = 8205;
inline constexpr std::uint32_t ID_RUN_INTAKE = 8206;
inline constexpr std::uint32_t ID_VIEW_TOOLBARS = 8212;
inline constexpr std::uint32_t ID_VIEW_TOOLTIPS = 8213;
// The list views: their view modes, arrangement and selection.
inline constexpr std::uint32_t ID_VIEW_LARGEICON = 8222;
inline constexpr std::uint32_t ID_VIEW_SMALLICON = 8223;
inline constexpr std::uint32_t ID_VIEW_LIST = 8224;
inline constexpr std::uint32_t ID_VIEW_DETAILS = 8225;
inline constexpr std::uint32_t ID_VIEW_AUTOARRANGE = 8226;
inline constexpr std::uint32_t ID_VIEW_LINEUP = 8227;
inline constexpr std::uint32_t ID_VIEW_REVERSE_ORDER = 8228;
inline constexpr std::uint32_t ID_SELECT_ALL = 8229;
inline constexpr std::uint32_t ID_DESELECT_ALL = 8230;
inline constexpr std::uint32_t ID_INVERT_SELECTION = 8231;
inline constexpr std::uint32_t ID_VIEW_REFRESH = 8232;
// Arrange Icons: by status, selection and type, then by the columns 0 to 9.
inline constexpr std::uint32_t ID_VIEW_BY_STATUS = 8249;
inline constexpr std::uint32_t ID_VIEW_BY_SELECTION = 8250;
inline constexpr std::uint32_t ID_VIEW_BY_TYPE = 8251;
inline constexpr std::uint32_t ID_VIEW_BY_COLUMN0 = 8252;
inline constexpr std::uint32_t ID_VIEW_BY_COLUMN1 = 8253;
inline constexpr std::uint32_t ID_VIEW_BY_COLUMN2 = 8254;
inline constexpr std::uint32_t ID_VIEW_BY_COLUMN3 = 8255;
inline constexpr std::uint32_t ID_VIEW_BY_COLUMN4 = 8256;
inline constexpr std::uint32_t ID_VIEW_BY_COLUMN5 = 8257;
inline constexpr std::uint32_t ID_VIEW_BY_COLUMN6 = 8258;
inline constexpr std::uint32_t ID_VIEW_BY_COLUMN7 = 8259;
inline constexpr std::uint32_t ID_VIEW_BY_COLUMN8 = 8260;
inline constexpr std::uint32_t ID_VIEW_BY_COLUMN9 = 8261;
inline constexpr std::uint32_t ID_CLASS_INFORMATION = 8262;
inline constexpr std::uint32_t ID_QUICK_DOC = 8263;
inline constexpr std::uint32_t ID_PROJECT_DICTIONARY = 8264;
inline constexpr std::uint32_t ID_WINDOW_CLOSE_ALL = 8274;
inline constexpr std::uint32_t ID_HELP_CONTENTS = 8282;
inline constexpr std::uint32_t ID_HELP_USING = 8283;
inline constexpr std::uint32_t ID_APP_ABOUT = 8284;
inline constexpr std::uint32_t ID_HELP_SEARCH = 8285;
inline constexpr std::uint32_t ID_HELP_TUTORIAL = 8286;
inline constexpr std::uint32_t ID_HELP_CUSTOM = 8287;
inline constexpr std::uint32_t ID_HELP_ACTIVE_WINDOW = 8288;
inline constexpr std::uint32_t ID_HELP_FINDER = 8289;
inline constexpr std::uint32_t ID_HELP_LEARNING_CENTER = 8290;
// The recent files of the File menu, put in place of the first one's item.
inline constexpr std::uint32_t ID_FILE_MRU_FIRST = 8292;
inline constexpr std::uint32_t ID_FILE_MRU_LAST = 8300;
// The custom help files of the Help menu, put in place of the first one's item.
inline constexpr std::uint32_t ID_HELP_CUSTOM_FIRST = 8302;
inline constexpr std::uint32_t ID_HELP_CUSTOM_LAST = 8310;
// The entries of an inspector pop-up menu, one command each.
inline constexpr std::uint32_t ID_INSPECTOR_FIRST = 8312;
inline constexpr std::uint32_t ID_INSPECTOR_LAST = 8391;

// Commands of the class composer.
inline constexpr std::uint32_t ID_FILE_NEW_CLASS = 8960;
inline constexpr std::uint32_t ID_FILE_OPEN_CLASS = 8961;
inline constexpr std::uint32_t ID_FILE_SAVE_CLASS = 8962;
inline constexpr std::uint32_t ID_FILE_SAVE_ALL_CLASSES = 8963;
inline constexpr std::uint32_t ID_FILE_RELOAD_CLASS = 8964;
inline constexpr std::uint32_t ID_FILE_CLOSE_CLASS = 8965;
inline constexpr std::uint32_t ID_FILE_CLOSE_KEEP_LOCK = 8966;
inline constexpr std::uint32_t ID_APP_EXIT_RELEASE_LOCKS = 8967;
inline constexpr std::uint32_t ID_FILE_SELECT_PROJECT = 8968;
inline constexpr std::uint32_t ID_FILE_NO_PROJECT = 8969;
inline constexpr std::uint32_t ID_VIEW_WIZARD_GALLERY = 8970;
inline constexpr std::uint32_t ID_WINDOW_CLASS_TREE = 8971;
inline constexpr std::uint32_t ID_WINDOW_NEXT_IN_CLASS = 8972;
inline constexpr std::uint32_t ID_WINDOW_PREV_IN_CLASS = 8973;
inline constexpr std::uint32_t ID_WINDOW_NEXT_CLASS = 8974;
inline constexpr std::uint32_t ID_WINDOW_PREV_CLASS = 8975;
// The class tree's node commands.
inline constexpr std::uint32_t ID_EDIT_CUT = 8980;
inline constexpr std::uint32_t ID_EDIT_COPY = 8981;
inline constexpr std::uint32_t ID_EDIT_PASTE = 8982;
inline constexpr std::uint32_t ID_TREE_PROPERTIES = 8990;
inline constexpr std::uint32_t ID_TREE_DELETE = 8991;
inline constexpr std::uint32_t ID_TREE_EXPAND = 8992;
inline constexpr std::uint32_t ID_TREE_EXPAND_BRANCH = 8993;
inline constexpr std::uint32_t ID_TREE_EXPAND_ALL = 8994;
inline constexpr std::uint32_t ID_TREE_COLLAPSE = 8995;
inline constexpr std::uint32_t ID_TREE_NODE_HELP = 8996;
inline constexpr std::uint32_t ID_TREE_INSERT = 8997;
inline constexpr std::uint32_t ID_TREE_INSPECTOR_MENU = 8998;
inline constexpr std::uint32_t ID_TREE_ROOT_INSPECTOR_MENU = 8999;
inline constexpr std::uint32_t ID_TREE_SAVE_BRANCH = 9000;
inline constexpr std::uint32_t ID_TREE_UNDO_RELOAD = 9001;
// The define commands of the inspector menus: a node's new item or text.
inline constexpr std::uint32_t ID_DEFINE_GENERAL_INFORMATION = 9010;
inline constexpr std::uint32_t ID_DEFINE_BASE_CLASS = 9011;
inline constexpr std::uint32_t ID_DEFINE_INCLUDE_FILE = 9012;
inline constexpr std::uint32_t ID_DEFINE_SOURCE_INCLUDE_FILE = 9013;
inline constexpr std::uint32_t ID_DEFINE_HEADER_INCLUDE_FILE = 9014;
inline constexpr std::uint32_t ID_DEFINE_CONSTRUCTOR = 9015;
inline constexpr std::uint32_t ID_DEFINE_DESTRUCTOR = 9016;
inline constexpr std::uint32_t ID_DEFINE_MEMBER_DATA = 9017;
inline constexpr std::uint32_t ID_DEFINE_MEMBER_FUNCTION = 9018;
inline constexpr std::uint32_t ID_DEFINE_OPERATOR = 9019;
inline constexpr std::uint32_t ID_DEFINE_FRIEND = 9020;
inline constexpr std::uint32_t ID_DEFINE_CUSTOM_CODE = 9031;
inline constexpr std::uint32_t ID_DEFINE_CODE_HEADER_BEFORE_INCLUDES = 9032;
inline constexpr std::uint32_t ID_DEFINE_CODE_HEADER_AFTER_INCLUDES = 9033;
inline constexpr std::uint32_t ID_DEFINE_CODE_HEADER_AFTER_CLASS = 9034;
inline constexpr std::uint32_t ID_DEFINE_CODE_HEADER_AFTER_ALL = 9035;
inline constexpr std::uint32_t ID_DEFINE_CODE_HEADER_PRIVATE = 9036;
inline constexpr std::uint32_t ID_DEFINE_CODE_HEADER_PROTECTED = 9037;
inline constexpr std::uint32_t ID_DEFINE_CODE_HEADER_PUBLIC = 9038;
inline constexpr std::uint32_t ID_DEFINE_CODE_SOURCE_BEFORE_INCLUDES = 9039;
inline constexpr std::uint32_t ID_DEFINE_CODE_SOURCE_AFTER_INCLUDES = 9040;
inline constexpr std::uint32_t ID_DEFINE_GLOBAL_DATA = 9045;
inline constexpr std::uint32_t ID_DEFINE_GLOBAL_FUNCTION = 9046;
inline constexpr std::uint32_t ID_DEFINE_GLOBAL_OPERATOR = 9047;
inline constexpr std::uint32_t ID_DEFINE_PARAMETER = 9050;
inline constexpr std::uint32_t ID_DEFINE_MESSAGE = 9051;
inline constexpr std::uint32_t ID_DEFINE_SOURCE_FILE = 9060;
inline constexpr std::uint32_t ID_DEFINE_HEADER_FILE = 9061;
inline constexpr std::uint32_t ID_DEFINE_KEYWORDS = 9062;
inline constexpr std::uint32_t ID_DEFINE_OWNER = 9063;
inline constexpr std::uint32_t ID_DEFINE_RETURN_TYPE = 9064;
inline constexpr std::uint32_t ID_DEFINE_CALL_TYPE = 9065;
inline constexpr std::uint32_t ID_DEFINE_LINE_COMMENT = 9066;
inline constexpr std::uint32_t ID_DEFINE_DESCRIPTION = 9070;
inline constexpr std::uint32_t ID_DEFINE_HISTORY = 9071;
inline constexpr std::uint32_t ID_DEFINE_FUNCTION_BODY = 9072;
inline constexpr std::uint32_t ID_DEFINE_STATIC_INITIALIZER = 9073;
inline constexpr std::uint32_t ID_DEFINE_SAMPLE_CODE = 9080;
inline constexpr std::uint32_t ID_DEFINE_EXCEPTION = 9081;
inline constexpr std::uint32_t ID_DEFINE_TEMPLATE_ARGUMENT = 9083;
inline constexpr std::uint32_t ID_DEFINE_INITIALIZER_OVERRIDE = 9084;
inline constexpr std::uint32_t ID_DEFINE_INITIALIZER_PARAMETER = 9085;
// The tree's keys for a node's code, description, history, parameter and
// sample code: each node maps them to the define command it means.
inline constexpr std::uint32_t ID_ALIAS_CODE = 9090;
inline constexpr std::uint32_t ID_ALIAS_DESCRIPTION = 9091;
inline constexpr std::uint32_t ID_ALIAS_HISTORY = 9092;
inline constexpr std::uint32_t ID_ALIAS_PARAMETER = 9093;
inline constexpr std::uint32_t ID_ALIAS_SAMPLE_CODE = 9094;
// The Tools menu, and the same commands from their keys.
inline constexpr std::uint32_t ID_COMPOSER_GENERATE_CODE = 9100;
inline constexpr std::uint32_t ID_COMPOSER_GENERATE_DOCS = 9101;
inline constexpr std::uint32_t ID_COMPOSER_GENERATE_WEB = 9102;
inline constexpr std::uint32_t ID_COMPOSER_EDIT_SOURCE = 9103;
inline constexpr std::uint32_t ID_COMPOSER_CAPTURE = 9104;
inline constexpr std::uint32_t ID_COMPOSER_KEY_GENERATE_CODE = 9105;
inline constexpr std::uint32_t ID_COMPOSER_KEY_GENERATE_DOCS = 9106;
inline constexpr std::uint32_t ID_COMPOSER_KEY_GENERATE_WEB = 9107;
inline constexpr std::uint32_t ID_COMPOSER_KEY_EDIT_SOURCE = 9108;
inline constexpr std::uint32_t ID_COMPOSER_KEY_CAPTURE = 9109;
inline constexpr std::uint32_t ID_TREE_GOTO_PARENT = 9110;
inline constexpr std::uint32_t ID_TREE_NEXT_SIBLING = 9111;
inline constexpr std::uint32_t ID_TREE_PREV_SIBLING = 9112;
// The menu shown when a dragged node is dropped.
inline constexpr std::uint32_t ID_DROP_COPY = 9120;
inline constexpr std::uint32_t ID_DROP_MOVE = 9121;
inline constexpr std::uint32_t ID_DROP_COPY_REPLACE = 9122;
inline constexpr std::uint32_t ID_DROP_MOVE_REPLACE = 9123;
inline constexpr std::uint32_t ID_DROP_CANCEL = 9124;
inline constexpr std::uint32_t ID_EDIT_SMART_INSERT = 9130;

// Commands of the class foundry.
inline constexpr std::uint32_t ID_FOUNDRY_NEW_PROJECT = 9472;
inline constexpr std::uint32_t ID_FOUNDRY_OPEN_PROJECT = 9473;
inline constexpr std::uint32_t ID_FOUNDRY_SAVE_PROJECT = 9474;
inline constexpr std::uint32_t ID_FOUNDRY_SAVE_ALL = 9475;
inline constexpr std::uint32_t ID_FOUNDRY_SAVE_PROJECT_AS = 9476;
inline constexpr std::uint32_t ID_FOUNDRY_CLOSE_PROJECT = 9477;
inline constexpr std::uint32_t ID_FOUNDRY_ADD_CLASSES = 9482;
inline constexpr std::uint32_t ID_FOUNDRY_REMOVE_CLASSES = 9483;
inline constexpr std::uint32_t ID_FOUNDRY_SELECT_FILTERED = 9487;
inline constexpr std::uint32_t ID_FOUNDRY_DESELECT_FILTERED = 9488;
inline constexpr std::uint32_t ID_FOUNDRY_GENERATE_FILE_LIST = 9489;
inline constexpr std::uint32_t ID_FOUNDRY_EDIT_CLASS = 9492;
inline constexpr std::uint32_t ID_FOUNDRY_EDIT_SOURCE = 9493;
inline constexpr std::uint32_t ID_FOUNDRY_GENERATE_CODE = 9494;
inline constexpr std::uint32_t ID_FOUNDRY_GENERATE_DOCS = 9495;
inline constexpr std::uint32_t ID_FOUNDRY_GENERATE_WEB = 9496;
inline constexpr std::uint32_t ID_FOUNDRY_EXPORT = 9497;
inline constexpr std::uint32_t ID_FOUNDRY_IMPORT = 9498;
inline constexpr std::uint32_t ID_FOUNDRY_CAPTURE = 9499;
inline constexpr std::uint32_t ID_FOUNDRY_CHECK_IN = 9502;
inline constexpr std::uint32_t ID_FOUNDRY_CHECK_OUT = 9503;
inline constexpr std::uint32_t ID_FOUNDRY_TURNOVER = 9504;
inline constexpr std::uint32_t ID_FOUNDRY_DESTROY = 9505;

// Commands of the fleet intake program.
inline constexpr std::uint32_t ID_INTAKE_NEW_PROJECT = 9984;
inline constexpr std::uint32_t ID_INTAKE_OPEN_PROJECT = 9985;
inline constexpr std::uint32_t ID_INTAKE_CLOSE_PROJECT = 9986;
inline constexpr std::uint32_t ID_INTAKE_SAVE_PROJECT = 9987;
inline constexpr std::uint32_t ID_INTAKE_SAVE_PROJECT_AS = 9988;
inline constexpr std::uint32_t ID_INTAKE_COPY = 9994;
inline constexpr std::uint32_t ID_INTAKE_SELECT_GENERATED = 10004;
inline constexpr std::uint32_t ID_INTAKE_SELECT_FILTERED = 10005;
inline constexpr std::uint32_t ID_INTAKE_DESELECT_FILTERED = 10006;
inline constexpr std::uint32_t ID_INTAKE_ADD_FILES = 10014;
inline constexpr std::uint32_t ID_INTAKE_REMOVE_FILES = 10015;
inline constexpr std::uint32_t ID_INTAKE_ANALYZE = 10018;
inline constexpr std::uint32_t ID_INTAKE_EDIT_SOURCE = 10019;
inline constexpr std::uint32_t ID_INTAKE_TURNOVER = 10020;
inline constexpr std::uint32_t ID_INTAKE_FIND_IN_LOG = 10021;
inline constexpr std::uint32_t ID_INTAKE_CAPTURE = 10025;
inline constexpr std::uint32_t ID_INTAKE_GENERATE_WEB = 10026;
inline constexpr std::uint32_t ID_INTAKE_RESET = 10027;
inline constexpr std::uint32_t ID_INTAKE_EDIT_LOG = 10034;
inline constexpr std::uint32_t ID_INTAKE_PURGE_LOG = 10035;
inline constexpr std::uint32_t ID_INTAKE_MESSAGE_HELP = 10036;
inline constexpr std::uint32_t ID_INTAKE_LOG_EDIT_SOURCE = 10037;
inline constexpr std::uint32_t ID_INTAKE_ADD_TO_DICTIONARY = 10038;
inline constexpr std::uint32_t ID_INTAKE_HEADLINES = 10039;
inline constexpr std::uint32_t ID_INTAKE_PRINT_LOG = 10040;
inline constexpr std::uint32_t ID_INTAKE_FILES_WINDOW = 10044;
inline constexpr std::uint32_t ID_INTAKE_CLASSES_WINDOW = 10045;
inline constexpr std::uint32_t ID_INTAKE_LOG_WINDOW = 10046;
// The entries of the Log window's headline list, one per headline shown.
inline constexpr std::uint32_t ID_INTAKE_HEADLINE_FIRST = 10048;
inline constexpr std::uint32_t ID_INTAKE_HEADLINE_LAST = 10111;

// Commands of the embedded editor kit (the class composer's text windows).
// The kit's menu file maps the commands of ID_KIT_MENU_FIRST to
// ID_KIT_MENU_LAST to the kit's calls.
inline constexpr std::uint32_t ID_KIT_MENU_FIRST = 10496;
inline constexpr std::uint32_t ID_KIT_ABOUT = 10496;
inline constexpr std::uint32_t ID_KIT_PRINT = 10502;
inline constexpr std::uint32_t ID_KIT_INSERT_FILE = 10515;
inline constexpr std::uint32_t ID_KIT_INSERT_LITERAL = 10516;
inline constexpr std::uint32_t ID_KIT_REDO = 10517;
inline constexpr std::uint32_t ID_KIT_APPEND = 10518;
inline constexpr std::uint32_t ID_KIT_COPY = 10521;
inline constexpr std::uint32_t ID_KIT_CUT = 10522;
inline constexpr std::uint32_t ID_KIT_ERASE = 10523;
inline constexpr std::uint32_t ID_KIT_CLIPBOARD_OPTIONS = 10524;
inline constexpr std::uint32_t ID_KIT_PASTE = 10525;
inline constexpr std::uint32_t ID_KIT_UNDO = 10526;
inline constexpr std::uint32_t ID_KIT_PLAYBACK = 10542;
inline constexpr std::uint32_t ID_KIT_RECORD = 10543;
inline constexpr std::uint32_t ID_KIT_PLAYBACK_STRINGS = 10544;
inline constexpr std::uint32_t ID_KIT_SEARCH_OPTIONS = 10549;
inline constexpr std::uint32_t ID_KIT_REPLACE = 10550;
inline constexpr std::uint32_t ID_KIT_REPLACE_AGAIN = 10551;
inline constexpr std::uint32_t ID_KIT_SEARCH = 10552;
inline constexpr std::uint32_t ID_KIT_SEARCH_AGAIN = 10553;
inline constexpr std::uint32_t ID_KIT_GOTO_LINE = 10560;
inline constexpr std::uint32_t ID_KIT_SEARCH_BUFFERS = 10561;
inline constexpr std::uint32_t ID_KIT_GOTO_MARK = 10562;
inline constexpr std::uint32_t ID_KIT_RESTORE_POSITION = 10564;
inline constexpr std::uint32_t ID_KIT_SAVE_POSITION = 10565;
inline constexpr std::uint32_t ID_KIT_MARK = 10566;
inline constexpr std::uint32_t ID_KIT_LANGUAGE = 10576;
inline constexpr std::uint32_t ID_KIT_WINDOW_SETTINGS = 10582;
inline constexpr std::uint32_t ID_KIT_WINDOW_COLORS = 10584;
inline constexpr std::uint32_t ID_KIT_WINDOW_FONT = 10585;
inline constexpr std::uint32_t ID_KIT_BINDINGS = 10596;
inline constexpr std::uint32_t ID_KIT_SELECT_KEYMAP = 10601;
inline constexpr std::uint32_t ID_KIT_PLAYBACK_COUNT = 10602;
inline constexpr std::uint32_t ID_KIT_HELP_KEYBOARD = 10637;
inline constexpr std::uint32_t ID_KIT_HELP_CONTENTS = 10639;
inline constexpr std::uint32_t ID_KIT_HELP_SEARCH = 10643;
inline constexpr std::uint32_t ID_KIT_HELP_CONFIGURE = 10645;
inline constexpr std::uint32_t ID_KIT_HELP_API = 10647;
inline constexpr std::uint32_t ID_KIT_HELP_CONFIGURE_API = 10648;
inline constexpr std::uint32_t ID_KIT_API_COMMAND = 10669;
inline constexpr std::uint32_t ID_KIT_TOOLBAR_OPTIONS = 10670;
inline constexpr std::uint32_t ID_KIT_ENVIRONMENT = 10672;
inline constexpr std::uint32_t ID_KIT_SPELL_CHECK = 10673;
inline constexpr std::uint32_t ID_KIT_FILTER = 10676;
inline constexpr std::uint32_t ID_KIT_WORD_WRAP = 10689;
inline constexpr std::uint32_t ID_KIT_UPPER_CASE = 10690;
inline constexpr std::uint32_t ID_KIT_LOWER_CASE = 10691;
inline constexpr std::uint32_t ID_KIT_SLIDE_IN = 10692;
inline constexpr std::uint32_t ID_KIT_SLIDE_OUT = 10693;
inline constexpr std::uint32_t ID_KIT_PROMPTED_SLIDE_IN = 10694;
inline constexpr std::uint32_t ID_KIT_PROMPTED_SLIDE_OUT = 10695;
inline constexpr std::uint32_t ID_KIT_LEFT_JUSTIFY = 10696;
inline constexpr std::uint32_t ID_KIT_RIGHT_JUSTIFY = 10697;
inline constexpr std::uint32_t ID_KIT_CENTER = 10698;
inline constexpr std::uint32_t ID_KIT_ENUMERATE = 10699;
inline constexpr std::uint32_t ID_KIT_FORMAT_COLUMNS = 10700;
inline constexpr std::uint32_t ID_KIT_COMMENT = 10701;
inline constexpr std::uint32_t ID_KIT_COMMENT_BOX = 10702;
inline constexpr std::uint32_t ID_KIT_SELECTIVE_DISPLAY = 10703;
inline constexpr std::uint32_t ID_KIT_FORMAT_SOURCE = 10704;
inline constexpr std::uint32_t ID_KIT_MENU_LAST = 10704;
inline constexpr std::uint32_t ID_KIT_MARK_BRACE = 10746;
inline constexpr std::uint32_t ID_KIT_JUMP_TO_BRACE = 10747;
inline constexpr std::uint32_t ID_KIT_PEEK_AT_BRACE = 10748;
inline constexpr std::uint32_t ID_KIT_WRAP_PARAGRAPH = 10749;

// The property sheet's controls.
inline constexpr std::uint32_t AFX_IDC_TAB_CONTROL = 12320;
inline constexpr std::uint32_t ID_APPLY_NOW = 12321;
inline constexpr std::uint32_t ID_WIZBACK = 12323;
inline constexpr std::uint32_t ID_WIZNEXT = 12324;
inline constexpr std::uint32_t ID_WIZFINISH = 12325;

// The MFC frame's own ids, at the numbers that MFC gives them: a program's
// name among its own strings, the status bar's idle text "Ready", the Window
// menu's arrangements, the Help button of dialogs and pages, and the window
// list of the Window menu (one item per MDI child, at most
// AFX_MDICHILD_LIST_MAX).
inline constexpr std::uint32_t AFX_IDS_APP_TITLE = 0xE000;
inline constexpr std::uint32_t AFX_IDS_IDLEMESSAGE = 0xE001;
inline constexpr std::uint32_t ID_WINDOW_ARRANGE = 0xE131;
inline constexpr std::uint32_t ID_WINDOW_CASCADE = 0xE132;
inline constexpr std::uint32_t ID_WINDOW_TILE_HORZ = 0xE133;  // tile wide: children one above the other
inline constexpr std::uint32_t ID_WINDOW_TILE_VERT = 0xE134;  // tile tall: children side by side
inline constexpr std::uint32_t ID_HELP = 0xE146;
inline constexpr std::uint32_t AFX_IDM_FIRST_MDICHILD = 0xFF00;
inline constexpr std::uint32_t AFX_IDM_LAST_MDICHILD = 0xFF08;
inline constexpr std::uint32_t AFX_MDICHILD_LIST_MAX = AFX_IDM_LAST_MDICHILD - AFX_IDM_FIRST_MDICHILD + 1;

// clang-format on
