// The card's link button, which the editor holds while a link is up.
#pragma once

class CColorButton;

// Shows the button inactive: the link it stood for is gone.
void MarkLinkButtonInactive(CColorButton* button);
