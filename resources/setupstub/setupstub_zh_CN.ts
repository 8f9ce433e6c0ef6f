<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>InstallerTexts</name>
    <message>
        <source>Select Output Directory</source>
        <translation>选取输出目录</translation>
    </message>
    <message>
        <source>Install Vantrel Successful !</source>
        <translation>Vantrel 安装完成</translation>
    </message>
    <message>
        <source>Install Vantrel 2003    Ver: %1</source>
        <translation>安装 Vantrel 2003    Ver: %1</translation>
    </message>
    <message>
        <source>Are your sure to delete Vantrel and all application Group ?</source>
        <translation>您是否确定要删除Vantrel, 及所有应用群组 ?</translation>
    </message>
    <message>
        <source>This version Vantrel must execute in AutoCAD 2004 , But in your system can't found AutoCAD 2004, Please install AutoCAD 2004 then run again !</source>
        <translation>此版 Vantrel 必须在AutoCAD 2004 上执行, 在您的机器上未发现 AutoCAD 2004 程式, 请先安装AutoCAD 2004 再执行本程式 ?</translation>
    </message>
    <message>
        <source>This version of Vantrel is higher than the one currently existed in your computer.  To upgrade, it may require you to re-register.  Are you sure to continue installing?</source>
        <translation>此版 Vantrel 主要版次高於您电脑上已存在Vantrel版次, 主要版次更换可能需要重新授权, 您是否继续安装 ?</translation>
    </message>
    <message>
        <source>This version of Vantrel is lower than the one currently existed in your computer.  It will install data only, not the main program.  The lower version might have the unpredicable problems.  Are you sure to continue installing?</source>
        <translation>此版 Vantrel 主要版低於您电脑上已存在Vantrel版次, 安装时只会安装资料,不会安装Vantrel 主程式, 主要版次较低可能有系统无法预测问题, 您是否继续安装 ?</translation>
    </message>
    <message>
        <source>Vantrel found you run AutoCAD Now , Please quit AutoCAD then run this program again !</source>
        <translation>您系统中正在执行的程式, 可能会影响 Vantrel 安装程式, 请结束其他应用程式或AutoCAD後再执行本程式 !</translation>
    </message>
    <message>
        <source>If the host is installed but has never run, start %1 once, then run this program again.</source>
        <translation>若已安装主程序但从未运行过，请先运行一次 %1，再运行本程序。</translation>
    </message>
    <message>
        <source>Can't write into the folder %1: %2</source>
        <translation>无法写入文件夹 %1：%2</translation>
    </message>
    <message>
        <source>Can't write %1: %2
The installation stopped there.</source>
        <translation>无法写入 %1：%2
安装已在此停止。</translation>
    </message>
    <message>
        <source>Left out, their names lead outside the folder: %1</source>
        <translation>下列项目的名称会指向文件夹之外，未安装：%1</translation>
    </message>
    <message>
        <source>Can't write the registry key %1. Nothing was written into the registry.</source>
        <translation>无法写入注册表项 %1。注册表中未写入任何数据。</translation>
    </message>
    <message>
        <source>Can't write the registry store %1. Nothing was written into the registry.</source>
        <translation>无法写入注册表文件 %1。注册表中未写入任何数据。</translation>
    </message>
    <message>
        <source>Cause: %1</source>
        <translation>原因：%1</translation>
    </message>
    <message>
        <source>Can't read %1: %2. Nothing of it was imported.</source>
        <translation>无法读取 %1：%2。其中内容均未导入。</translation>
    </message>
    <message>
        <source>Can't read the name %1 in %2: it is not text of this system's language. The installation stopped there.</source>
        <translation>无法读取 %2 中的名称 %1：它不是本系统语言的文本。安装已在此停止。</translation>
    </message>
    <message>
        <source>%1 could not be read: %2.</source>
        <translation>无法读取 %1：%2。</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>其压缩数据已损坏</translation>
    </message>
    <message>
        <source>its data does not match the checksum (CRC) the package holds</source>
        <translation>其数据与安装包所记录的校验码（CRC）不符</translation>
    </message>
    <message>
        <source>the package is damaged where it lists or holds it</source>
        <translation>安装包中列出或存放它的部分已损坏</translation>
    </message>
</context>
<context>
    <name>setup::InstallDialog</name>
    <message>
        <source>Install or UnInstall Vantrel</source>
        <translation>安装或卸载 Vantrel</translation>
    </message>
    <message>
        <source>Browser...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>安装</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>UnInstall</source>
        <translation>卸载</translation>
    </message>
    <message>
        <source>Directory:</source>
        <translation>目录:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>进度:</translation>
    </message>
</context>
</TS>
