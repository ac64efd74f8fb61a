.pragma library

// What the window shows when a link could not be handed to the system's handler: the link
// itself to copy when it is a web address, a plain word otherwise (anything else from the
// service is neither shown nor copied).
function unopenedLinkNotice(link, isWebLink) {
    var text = link === undefined || link === null ? "" : String(link).trim();
    if (text.length === 0)
        return { message: "Destek bağlantısı henüz tanımlı değil. Lütfen daha sonra tekrar deneyin.", link: "",
                 copyable: false };
    if (!isWebLink)
        return { message: "Bu bağlantı bir web adresi olmadığı için açılmadı.", link: "", copyable: false };
    return { message: "Bağlantı açılamadı. Adresi kopyalayıp tarayıcınızda açabilirsiniz.", link: text,
             copyable: true };
}
