#pragma once
// Builds the windows of the card offer, the wizard and the well in the game scene and hands
// their parts to the encounters' objects.
namespace ashgrove {

class Engine;
class Node;
class SpecialEncounterWell;
class SpecialEncounterWizard;
class SpecialOffer;

// "SpecialOfferWindow": the three cards Panel/Card1..Card3 and Panel/Close.
Node& BuildSpecialOfferWindow(Engine& engine, Node& parent, SpecialOffer& offer);
// "WizardWindow": Panel/Level, Panel/Gems, Panel/Price, Panel/Upgrade and Panel/Close.
Node& BuildWizardWindow(Engine& engine, Node& parent, SpecialEncounterWizard& wizard);
// "WellWindow": Panel/Question, Panel/Yes and Panel/No.
Node& BuildWellWindow(Engine& engine, Node& parent, SpecialEncounterWell& well);

}  // namespace ashgrove
