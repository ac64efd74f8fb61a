pragma ComponentBehavior: Bound
import QtQml
import "../logic/Account.js" as Account
import "../logic/Shell.js" as Shell

// The application update for the window: the offer the client holds, the
// version the user put off, and what the banner announces. The download, the
// signature check and the start are the client's; the rules are in Account.js.
QtObject {
    id: flow

    // ---- inputs ------------------------------------------------------------------
    // The API client (a context property, so untyped).
    property var client: null
    property bool isMacOS: false

    // ---- state -------------------------------------------------------------------
    property string dismissedUpdateVersion: ""

    function appUpdatePayload(): var { return client.appUpdate || ({}); }
    function appUpdateVisible(): bool {
        return Account.appUpdateVisible(appUpdatePayload(), client.appVersion, dismissedUpdateVersion);
    }
    function appUpdateBannerVisible(): bool {
        return appUpdateVisible() || client.updateInProgress || Shell.trimmed(client.updateError).length > 0;
    }
    function isUpdateNewerThanCurrent(latestVersion: var): bool {
        return Account.isUpdateNewerThanCurrent(client.appVersion, latestVersion);
    }
    function updateProgressPercent(): int { return Account.progressPercent(client.updateProgress); }
    function updatePrimaryActionLabel(): string { return Account.primaryActionLabel(isMacOS); }
    function updateBannerProgressText(): string { return Account.progressText(isMacOS); }
    function updateBannerIdleText(): string { return Account.idleText(isMacOS, appUpdatePayload()); }
    function dismissUpdate(version: string): void {
        dismissedUpdateVersion = version;
        client.dismissAppUpdate(version);
    }
    function install(): void { client.installAppUpdate(); }
}
