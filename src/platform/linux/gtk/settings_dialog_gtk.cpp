// The settings window over GTK 3, built as a module of its own that the
// saver loads only when the window is asked for: a saver linked against
// GTK would map and relocate its forty libraries at every start.
#include "platform/linux/gtk/settings_dialog_module.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#include <gtk/gtk.h>

#include "platform/settings_dialog_layout.h"

namespace {

using namespace settingsDialogLayout;

const char* const css =
    "window.kelvanto-settings { background-color: #C0C0D0; }"
    "window.kelvanto-settings * { font-size: 9pt; }"
    "window.kelvanto-settings button { min-height: 0; min-width: 0; padding: 0 4px; }"
    "window.kelvanto-settings entry { min-height: 0; padding: 0 4px; }"
    "window.kelvanto-settings treeview { background-color: #FFFFFF; }"
    "window.kelvanto-settings treeview:selected { background-color: #000080; color: #FFFFFF; }"
    "window.kelvanto-settings #status { color: #A00000; }";

struct Dialog {
    GtkWidget* window = nullptr;
    GtkWidget* resolutionList = nullptr;
    GtkWidget* detailList = nullptr;
    GtkWidget* soundList = nullptr;
    GtkWidget* arenaLabel = nullptr;
    GtkWidget* saveButton = nullptr;
    GtkWidget* status = nullptr;
    ReadArenaMod readMod = nullptr;
    SettingsSaver save = nullptr;
    std::string arenaMod;      // the mod in use when the window opened
    std::string exampleMods;   // the installed example mods' folder, if any
    SettingsDialogResult result{SettingsDialogOutcome::Closed, -1, -1, -1, false, {}};
    bool finished = false;
    bool cursorHidden = false;
};

void place(GtkWidget* fixed, GtkWidget* widget, Rect r) {
    gtk_widget_set_size_request(widget, r.width, r.height);
    gtk_fixed_put(GTK_FIXED(fixed), widget, r.x, r.y);
}

GtkWidget* makeList(GtkWidget* fixed, Rect r, const char* name, const std::vector<std::string>& rows, int selected) {
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
    for (const std::string& text : rows) {
        GtkTreeIter it;
        gtk_list_store_append(store, &it);
        gtk_list_store_set(store, &it, 0, text.c_str(), -1);
    }
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    g_object_unref(store);
    gtk_widget_set_name(view, name);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
    gtk_tree_view_append_column(GTK_TREE_VIEW(view),
                                gtk_tree_view_column_new_with_attributes("", gtk_cell_renderer_text_new(), "text", 0,
                                                                         nullptr));
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view));
    gtk_tree_selection_set_mode(selection, GTK_SELECTION_SINGLE);
    if (selected >= 0 && selected < static_cast<int>(rows.size())) {
        // The cursor goes with the selection: a list that gets the focus
        // without a cursor moves it, and the selection, to its first row.
        GtkTreePath* path = gtk_tree_path_new_from_indices(selected, -1);
        gtk_tree_view_set_cursor(GTK_TREE_VIEW(view), path, nullptr, FALSE);
        gtk_tree_selection_select_path(selection, path);
        gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(view), path, nullptr, FALSE, 0, 0);
        gtk_tree_path_free(path);
    }
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(scroller), view);
    place(fixed, scroller, r);
    return view;
}

int selectedRow(GtkWidget* view) {
    GtkTreeModel* model = nullptr;
    GtkTreeIter it;
    if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), &model, &it)) return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &it);
    int row = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return row;
}

void readRows(Dialog& d) {
    d.result.resolutionRow = selectedRow(d.resolutionList);
    d.result.detailRow = selectedRow(d.detailList);
    d.result.soundRow = selectedRow(d.soundList);
}

void finish(Dialog& d, SettingsDialogOutcome outcome) {
    d.result.outcome = outcome;
    readRows(d);
    d.finished = true;
    gtk_main_quit();
}

// The window closes with a save only once the choice is stored; otherwise
// it says why and stays open for another try or a cancel.
void trySave(Dialog& d) {
    readRows(d);
    std::string failure = d.save ? d.save(d.result) : std::string();
    if (failure.empty()) {
        finish(d, SettingsDialogOutcome::Saved);
        return;
    }
    gtk_label_set_text(GTK_LABEL(d.status), failure.c_str());
}

void onSave(GtkButton*, gpointer data) { trySave(*static_cast<Dialog*>(data)); }

void onCancel(GtkButton*, gpointer data) { finish(*static_cast<Dialog*>(data), SettingsDialogOutcome::Cancelled); }

gboolean onClose(GtkWidget*, GdkEvent*, gpointer data) {
    Dialog& d = *static_cast<Dialog*>(data);
    if (!d.finished) finish(d, SettingsDialogOutcome::Closed);
    return TRUE;  // the window stays until the loop has ended
}

// Escape cancels and Enter saves, wherever the focus is, except that Enter
// on a focused button presses that button. Handled before the focused list
// sees the key, which would otherwise take Enter as a row activation.
gboolean onKeyPress(GtkWidget* window, GdkEventKey* event, gpointer data) {
    Dialog& d = *static_cast<Dialog*>(data);
    if (d.finished) return TRUE;
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return FALSE;
    switch (event->keyval) {
    case GDK_KEY_Escape:
        finish(d, SettingsDialogOutcome::Cancelled);
        return TRUE;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
        if (focus && GTK_IS_BUTTON(focus)) return FALSE;
        gtk_widget_activate(d.saveButton);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

GtkWidget* makeCaption(GtkWidget* fixed, Rect r, const char* text, GtkWidget* list) {
    GtkWidget* caption = gtk_label_new_with_mnemonic(text);
    gtk_label_set_xalign(GTK_LABEL(caption), 0.0f);
    gtk_label_set_mnemonic_widget(GTK_LABEL(caption), list);
    place(fixed, caption, r);
    return caption;
}

Dialog* openDialog = nullptr;       // for an end request from another thread
GtkWidget* nestedDialog = nullptr;  // a chooser or box running over it

// gtk_dialog_run, leaving at once when the run is asked to end.
gint runNested(GtkWidget* dialog) {
    nestedDialog = dialog;
    gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    nestedDialog = nullptr;
    return response;
}

std::string currentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : ".";
}

// The folder of the mod in use, else the installed examples, else here.
std::string chooserFolder(const Dialog& d) {
    if (!d.arenaMod.empty()) {
        gchar* folder = g_path_get_dirname(d.arenaMod.c_str());
        std::string result = g_file_test(folder, G_FILE_TEST_IS_DIR) ? folder : "";
        g_free(folder);
        if (!result.empty()) return result;
    }
    return d.exampleMods.empty() ? currentDirectory() : d.exampleMods;
}

void showModProblem(Dialog& d, const std::string& problem) {
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(d.window), GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK,
                                            "Error in MOD file");
    gtk_window_set_title(GTK_WINDOW(box), "Error in MOD file");
    // Monospace, so that the caret stands under the column it points at.
    gchar* escaped = g_markup_escape_text(problem.c_str(), -1);
    std::string markup = std::string("<tt>") + escaped + "</tt>\n\nThe arena is unchanged.";
    g_free(escaped);
    gtk_message_dialog_format_secondary_markup(GTK_MESSAGE_DIALOG(box), "%s", markup.c_str());
    runNested(box);
    gtk_widget_destroy(box);
}

void onChooseMod(GtkButton*, gpointer data) {
    Dialog& d = *static_cast<Dialog*>(data);
    GtkWidget* chooser = gtk_file_chooser_dialog_new(modChooserTitle, GTK_WINDOW(d.window),
                                                     GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
                                                     "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), chooserFolder(d).c_str());
    GtkFileFilter* mods = gtk_file_filter_new();
    gtk_file_filter_set_name(mods, modFilterName);
    gtk_file_filter_add_pattern(mods, modFilterPattern);
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), mods);
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, allFilesFilterName);
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(chooser), all);
    std::string path;
    if (runNested(chooser) == GTK_RESPONSE_ACCEPT && !d.finished) {
        char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
        if (name) path = name;
        g_free(name);
    }
    gtk_widget_destroy(chooser);
    // An open chooser only offers existing files; a file that vanished
    // since, cannot be read or does not build leaves the window as it was.
    if (path.empty() || d.finished) return;
    std::string problem;
    bool readable = g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR);
    if (!readable) problem = std::string(unreadableModText) + "\n" + path;
    if (!readable || !d.readMod || !d.readMod(path, &problem)) {
        showModProblem(d, problem);
        return;
    }
    d.result.arenaChanged = true;
    d.result.arenaMod = path;
    trySave(d);
}

void onDefaultRing(GtkButton*, gpointer data) {
    Dialog& d = *static_cast<Dialog*>(data);
    d.result.arenaChanged = true;
    d.result.arenaMod.clear();
    trySave(d);
}

// The cursor is hidden until the mouse first moves over the window.
void onRealize(GtkWidget* widget, gpointer data) {
    GdkCursor* blank = gdk_cursor_new_for_display(gtk_widget_get_display(widget), GDK_BLANK_CURSOR);
    gdk_window_set_cursor(gtk_widget_get_window(widget), blank);
    g_object_unref(blank);
    static_cast<Dialog*>(data)->cursorHidden = true;
}

gboolean onMotion(GtkWidget* widget, GdkEventMotion*, gpointer data) {
    Dialog& d = *static_cast<Dialog*>(data);
    if (d.cursorHidden) {
        gdk_window_set_cursor(gtk_widget_get_window(widget), nullptr);
        d.cursorHidden = false;
    }
    return FALSE;
}

GtkWidget* makeButton(GtkWidget* fixed, Rect r, const char* text, const char* name, GCallback handler, Dialog& d) {
    GtkWidget* button = gtk_button_new_with_label(text);
    gtk_widget_set_name(button, name);
    g_signal_connect(button, "clicked", handler, &d);
    place(fixed, button, r);
    return button;
}

bool dialogAvailable() {
    static bool ready = false;
    // A display that is busy starting up can refuse the first connection;
    // a few tries tell that apart from no display at all.
    for (int attempt = 0; !ready && attempt < 3; ++attempt) {
        if (attempt > 0) g_usleep(200000);
        ready = gtk_init_check(nullptr, nullptr);
    }
    return ready;
}

SettingsDialogResult showDialog(const char* title, const SettingsWindowContent& content, ReadArenaMod readMod,
                                SettingsSaver save) {
    if (!dialogAvailable()) {
        std::fprintf(stderr, "kelvanto: the settings window needs a display (is DISPLAY set?)\n");
        return SettingsDialogResult{SettingsDialogOutcome::Unavailable, -1, -1, -1, false, {}};
    }
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);

    Dialog d;
    d.readMod = readMod;
    d.save = save;
    d.arenaMod = content.arenaMod;
    d.exampleMods = content.exampleMods;
    d.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_style_context_add_class(gtk_widget_get_style_context(d.window), "kelvanto-settings");
    gtk_window_set_title(GTK_WINDOW(d.window), title);
    gtk_window_set_default_size(GTK_WINDOW(d.window), clientWidth, clientHeight);
    gtk_widget_set_size_request(d.window, clientWidth, clientHeight);
    gtk_window_set_resizable(GTK_WINDOW(d.window), FALSE);
    gtk_window_set_type_hint(GTK_WINDOW(d.window), GDK_WINDOW_TYPE_HINT_NORMAL);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(d.window), FALSE);
    gtk_widget_add_events(d.window, GDK_POINTER_MOTION_MASK);
    g_signal_connect(d.window, "delete-event", G_CALLBACK(onClose), &d);
    g_signal_connect(d.window, "key-press-event", G_CALLBACK(onKeyPress), &d);
    g_signal_connect(d.window, "realize", G_CALLBACK(onRealize), &d);
    g_signal_connect(d.window, "motion-notify-event", G_CALLBACK(onMotion), &d);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(d.window), fixed);

    GtkWidget* heading = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(heading), headingText);
    gtk_editable_set_editable(GTK_EDITABLE(heading), FALSE);
    gtk_widget_set_can_focus(heading, FALSE);
    place(fixed, heading, headingRect);

    d.resolutionList = makeList(fixed, resolutionRect, "drivers", content.resolutionRows, content.resolutionRow);
    d.detailList = makeList(fixed, detailRect, "drivers", content.detailRows, content.detailRow);
    d.soundList = makeList(fixed, soundRect, "sound", content.soundRows, content.soundRow);
    d.saveButton = makeButton(fixed, saveRect, saveText, "save", G_CALLBACK(onSave), d);
    GtkWidget* cancel = makeButton(fixed, cancelRect, cancelText, "cancel", G_CALLBACK(onCancel), d);
    gtk_widget_set_can_default(d.saveButton, TRUE);
    gtk_window_set_default(GTK_WINDOW(d.window), d.saveButton);

    makeCaption(fixed, detailCaptionRect, "_Detail", d.detailList);
    makeCaption(fixed, soundCaptionRect, "_Sound", d.soundList);
    makeCaption(fixed, resolutionCaptionRect, "Full-screen _resolution", d.resolutionList);

    d.arenaLabel = gtk_label_new(arenaLabelText(content.arenaMod).c_str());
    gtk_label_set_xalign(GTK_LABEL(d.arenaLabel), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(d.arenaLabel), PANGO_ELLIPSIZE_START);
    place(fixed, d.arenaLabel, arenaLabelRect);
    GtkWidget* mod = makeButton(fixed, modButtonRect, modButtonText, "mod", G_CALLBACK(onChooseMod), d);
    GtkWidget* ring = makeButton(fixed, defaultRingRect, defaultRingText, "default-ring", G_CALLBACK(onDefaultRing), d);
    d.status = gtk_label_new("");
    gtk_widget_set_name(d.status, "status");
    gtk_label_set_xalign(GTK_LABEL(d.status), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(d.status), 0.0f);
    gtk_label_set_line_wrap(GTK_LABEL(d.status), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(d.status), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(GTK_LABEL(d.status), 1);  // wrap at the width it is given
    place(fixed, d.status, statusRect);

    // Tab goes down the left column, then to the list on the right, then
    // along the buttons at the bottom. The lists sit in scrolled windows,
    // which are what the fixed container holds.
    GList* chain = nullptr;
    for (GtkWidget* w : {d.detailList, d.soundList, mod, ring, d.resolutionList, d.saveButton, cancel}) {
        GtkWidget* child = GTK_IS_TREE_VIEW(w) ? gtk_widget_get_parent(w) : w;
        chain = g_list_append(chain, child);
    }
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(fixed), chain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(chain);

    gtk_widget_show_all(d.window);
    gtk_widget_grab_focus(d.detailList);
    g_atomic_pointer_set(&openDialog, &d);
    gtk_main();
    g_atomic_pointer_set(&openDialog, nullptr);
    gtk_widget_destroy(d.window);
    while (gtk_events_pending()) gtk_main_iteration();
    return d.result;
}

// On the toolkit's thread: a chooser or box over the window is answered
// too, so the window's own loop ends at once.
gboolean endOpenDialog(gpointer) {
    Dialog* d = static_cast<Dialog*>(g_atomic_pointer_get(&openDialog));
    if (!d) return G_SOURCE_REMOVE;
    if (!d->finished) finish(*d, SettingsDialogOutcome::Closed);
    if (nestedDialog) gtk_dialog_response(GTK_DIALOG(nestedDialog), GTK_RESPONSE_DELETE_EVENT);
    return G_SOURCE_REMOVE;
}

// Safe from any thread: the default main context runs it.
void requestEnd() { g_idle_add(endOpenDialog, nullptr); }

const SettingsDialogModule module{dialogAvailable, showDialog, requestEnd};

}  // namespace

extern "C" __attribute__((visibility("default"))) const SettingsDialogModule* kelvantoSettingsDialogModule() {
    return &module;
}
