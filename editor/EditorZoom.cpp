#include "editor/PluginEditor.h"

// The window's zoom. Layout and painting work in unscaled pixels; one scale transform on each
// direct child and on the editor's own painting draws everything as vectors at the zoomed
// size, and the window's size follows so the host resizes its frame.

void MainAudioProcessorEditor::SetZoomPercent (int percent)
{
    zoomPercent = EditorSettings::ValidZoomPercent (percent);
    audioProcessor.editorSettings.SetZoomPercent (zoomPercent);
    ResizeMainWindow();
    repaint();
}

float MainAudioProcessorEditor::zoomScale() const
{
    return (float) zoomPercent / 100.0f;
}

int MainAudioProcessorEditor::unzoomedWidth() const
{
    return (lfoVisible || sequencerVisible || responseVisible) ? wideWidth : narrowWidth;
}

void MainAudioProcessorEditor::applyZoom()
{
    const auto transform = juce::AffineTransform::scale (zoomScale());

    for (auto* child : getChildren())
        child->setTransform (transform);
}

juce::Rectangle<int> MainAudioProcessorEditor::scaled (juce::Rectangle<int> area) const
{
    return area.toFloat()
        .transformedBy (juce::AffineTransform::scale (zoomScale()))
        .getSmallestIntegerContainer();
}

void MainAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    // The window's background and the panels' backgrounds offer the zoom; controls keep
    // their own clicks.
    const auto* target = e.eventComponent;
    const bool control = dynamic_cast<const juce::Slider*> (target) != nullptr ||
                         dynamic_cast<const juce::Button*> (target) != nullptr ||
                         dynamic_cast<const juce::TextEditor*> (target) != nullptr;

    if (e.mods.isPopupMenu() && ! control)
        showZoomMenu();
}

void MainAudioProcessorEditor::showZoomMenu()
{
    juce::PopupMenu menu;
    int id = 1;

    for (const auto percent : EditorSettings::zoomSteps)
        menu.addItem (id++, juce::String (percent) + " %", true, percent == zoomPercent);

    juce::Component::SafePointer<MainAudioProcessorEditor> editor (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [editor] (int chosen)
                        {
                            if (editor != nullptr && chosen > 0 &&
                                chosen <= (int) EditorSettings::zoomSteps.size())
                                editor->SetZoomPercent (EditorSettings::zoomSteps[(size_t) chosen - 1]);
                        });
}
